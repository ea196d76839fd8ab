/*
 * Turns JSON text into a document through nlohmann's event parser instead of its own tree builder,
 * so that input can be refused midway. parse_as feeds the text to a StrictBuilder; value events
 * place their value in the innermost open container, and a callback returning false stops the
 * reading. The reason is kept in problem and becomes the error of the result.
 */
#include "json/strict.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {
namespace {

// Builds the document itself so it can stop at the first repeated key or too deep a nesting.
template <class Json>
class StrictBuilder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  Json root;
  std::string problem;

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
  bool string(string_t& v) { return put(Json(std::move(v))); }
  bool binary(binary_t&) { return refuse("binary values are not JSON"); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }

  bool key(string_t& k) {
    // Each open object has its own key set, so {"a":{"a":1}} passes while {"a":1,"a":2} stops at
    // the second "a".
    if (!frames_.back().keys.insert(k).second) return refuse("repeated key");
    pending_key_ = std::move(k);
    return true;
  }

  // The reader's own description, without the input it quotes ("last read: ..."), so no
  // error text ever carries the input's bytes.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    if (problem.empty()) {
      const std::string_view what = e.what();
      problem = what.substr(0, what.find("; last read"));
    }
    return false;
  }

 private:
  struct Frame {
    // Points into the tree under construction. It stays valid because only the innermost container
    // grows, so no parent moves its elements while a child is open.
    Json* container;
    std::set<string_t> keys;
  };

  bool refuse(std::string why) {
    problem = std::move(why);
    return false;
  }

  Json* place(Json value) {
    if (frames_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *frames_.back().container;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // Creates the member; key() has already refused repeats, so no earlier value is overwritten.
    Json& slot = parent[pending_key_];
    slot = std::move(value);
    return &slot;
  }

  bool put(Json value) {
    place(std::move(value));
    return true;
  }

  bool open(Json container) {
    // Checked before placing: with 128 containers open the next one is refused, while a plain
    // value at that depth is still accepted.
    if (static_cast<int>(frames_.size()) >= max_depth) {
      return refuse("nesting deeper than " + std::to_string(max_depth));
    }
    Json* placed = place(std::move(container));
    frames_.push_back(Frame{placed, {}});
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  std::vector<Frame> frames_;
  string_t pending_key_;
};

}  // namespace

template <class Json>
Result<Json> parse_as(std::string_view text) {
  // The reader below would skip a byte-order mark; JSON text has none.
  if (text.starts_with("\xEF\xBB\xBF")) return fail("byte-order mark before the value");
  StrictBuilder<Json> builder;
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
  if (!ok) return fail(builder.problem.empty() ? "invalid JSON" : builder.problem);
  return std::move(builder.root);
}

// The template's body is visible only in this file, so each document type that callers use needs
// its own instantiation here.
template Result<Value> parse_as<Value>(std::string_view);
template Result<Ordered> parse_as<Ordered>(std::string_view);

}  // namespace json
