/*
 * Feeds JSON text to command argument decoding and pins the exact wording of its refusals, then
 * checks the command table itself. The local decode helper looks a name up in the real table and
 * passes that entry's parameter list to app::decode, so a changed declaration shows up here as a
 * changed message. Tables of cases cover acceptance and refusal, and later tests read decoded
 * values back through typed getters. The tests share no state and can run in any order.
 */
#include "app/arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "json/strict.h"

namespace {

using app::ArgType;

// A helper that returns a value can't use ASSERT, which returns void on failure, so bad JSON is
// recorded with EXPECT and the test goes on with a default Value.
json::Value parse(const std::string& text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : json::Value();
}

// Decodes the arguments of one command of the real table.
Result<app::Arguments> decode(std::string_view name, const std::string& args) {
  // The parameter list comes from the command's own entry, so the cases depend on its declared
  // names, types and order. Order matters: with repo and releases both wrong, the message names
  // repo.
  const auto* command = app::find_command(name);
  EXPECT_NE(command, nullptr) << name;
  return app::decode(name, command->params, parse(args));
}

struct Case {
  std::string command;
  std::string args;
  std::string error;  // empty when accepted
};

// Messages are compared whole, so wording, quoting and the place of the index are fixed here. An
// absent required key has its own form, "missing required key", while a key that is present with a
// bad value gives "invalid args".
TEST(ArgumentDecoding, AcceptsAndRefusesAsEachTypeSays) {
  // The numbers sit on the edges of their types. 4294967295 is 2^32-1 and fits; 4294967296 is one
  // too many. For the signed id, 9223372036854775808 is one past the maximum but still reads as an
  // unsigned integer, so it is called out of range; -9223372036854775809 fits no 64-bit integer,
  // so it arrives as a floating-point number and the message names that type. 1.0 and 1e2 are
  // refused though whole, because the type decides. Case matters too: Repo is an extra key, Mirror
  // an unknown word.
  const Case cases[] = {
      // text: a string only, null is not absent
      {"github", R"({"repo":"a/b","releases":false})", ""},
      {"github", R"({"repo":null,"releases":false})",
       "invalid args `repo` for command `github`: invalid type: null, expected a string"},
      {"github", R"({"releases":false})", "command github missing required key repo"},
      {"github", R"({"repo":7,"releases":false})",
       "invalid args `repo` for command `github`: invalid type: integer, expected a string"},
      // boolean
      {"github", R"({"repo":"a/b","releases":1})",
       "invalid args `releases` for command `github`: invalid type: integer, expected a boolean"},
      {"github", R"({"repo":"a/b","releases":"true"})",
       "invalid args `releases` for command `github`: invalid type: string, expected a boolean"},
      // the first failing argument decides; later ones are not looked at
      {"github", R"({"repo":1,"releases":1})",
       "invalid args `repo` for command `github`: invalid type: integer, expected a string"},
      {"github", "{}", "command github missing required key repo"},
      // extra keys are ignored
      {"github", R"({"repo":"a/b","releases":true,"extra":[1,2],"Repo":5})", ""},
      // unsigned 32-bit
      {"open_monthly", R"({"number":0})", ""},
      {"open_monthly", R"({"number":4294967295})", ""},
      {"open_monthly", R"({"number":4294967296})",
       "invalid args `number` for command `open_monthly`: invalid value: integer out of range, "
       "expected an unsigned 32-bit integer"},
      {"open_monthly", R"({"number":-1})",
       "invalid args `number` for command `open_monthly`: invalid value: negative integer, "
       "expected an unsigned 32-bit integer"},
      {"open_monthly", R"({"number":1.5})",
       "invalid args `number` for command `open_monthly`: invalid type: floating-point number, "
       "expected an unsigned 32-bit integer"},
      {"open_monthly", R"({"number":1.0})",
       "invalid args `number` for command `open_monthly`: invalid type: floating-point number, "
       "expected an unsigned 32-bit integer"},
      {"open_monthly", R"({"number":1e2})",
       "invalid args `number` for command `open_monthly`: invalid type: floating-point number, "
       "expected an unsigned 32-bit integer"},
      {"open_monthly", R"({"number":null})",
       "invalid args `number` for command `open_monthly`: invalid type: null, expected an "
       "unsigned 32-bit integer"},
      // optional text
      {"open_monthly", R"({"number":1,"repo":null})", ""},
      {"open_monthly", R"({"number":1,"repo":false})",
       "invalid args `repo` for command `open_monthly`: invalid type: boolean, expected a string"},
      {"monthly_info", R"({"number":1})", "command monthly_info missing required key repo"},
      // signed 64-bit
      {"pause", R"({"id":7})", ""},
      {"pause", R"({"id":-9223372036854775808})", ""},
      {"pause", R"({"id":9223372036854775807})", ""},
      {"pause", R"({"id":9223372036854775808})",
       "invalid args `id` for command `pause`: invalid value: integer out of range, expected a "
       "signed 64-bit integer"},
      {"pause", R"({"id":-9223372036854775809})",
       "invalid args `id` for command `pause`: invalid type: floating-point number, expected a "
       "signed 64-bit integer"},
      {"pause", R"({"id":"7"})",
       "invalid args `id` for command `pause`: invalid type: string, expected a signed 64-bit "
       "integer"},
      {"pause", R"({"id":null})",
       "invalid args `id` for command `pause`: invalid type: null, expected a signed 64-bit "
       "integer"},
      // optional signed 64-bit
      {"reveal", R"({"id":null})", ""},
      {"reveal", "{}", ""},
      {"reveal", R"({"id":2.5})",
       "invalid args `id` for command `reveal`: invalid type: floating-point number, expected a "
       "signed 64-bit integer"},
      // list of text
      {"monthly_icons", R"({"repos":[]})", ""},
      {"monthly_icons", R"({"repos":["a/b",1]})",
       "invalid args `repos` for command `monthly_icons`: invalid type: integer at index 1, "
       "expected a string"},
      {"monthly_icons", R"({"repos":"a/b"})",
       "invalid args `repos` for command `monthly_icons`: invalid type: string, expected a "
       "sequence of strings"},
      {"save_setup_list", R"({"id":null,"name":"x","repos":null})",
       "invalid args `repos` for command `save_setup_list`: invalid type: null, expected a "
       "sequence of strings"},
      // list of ranges
      {"translate_readme",
       R"({"repo":"a/b","revision":"r","ranges":[[0,5],[5,18446744073709551615]]})", ""},
      {"translate_readme", R"({"repo":"a/b","revision":"r","ranges":[[0,5,9]]})",
       "invalid args `ranges` for command `translate_readme`: invalid length 3 at index 0, "
       "expected an array of two unsigned integers"},
      {"translate_notes", R"({"repo":"a/b","revision":"r","ranges":[[0,1],[2]]})",
       "invalid args `ranges` for command `translate_notes`: invalid length 1 at index 1, "
       "expected an array of two unsigned integers"},
      {"translate_readme", R"({"repo":"a/b","revision":"r","ranges":[[0,-1]]})",
       "invalid args `ranges` for command `translate_readme`: invalid value: negative integer, "
       "expected an unsigned 64-bit integer at index 0"},
      {"translate_readme", R"({"repo":"a/b","revision":"r","ranges":[{"start":0}]})",
       "invalid args `ranges` for command `translate_readme`: invalid type: map at index 0, "
       "expected an array of two unsigned integers"},
      // Source: exact words, null and missing are absent
      {"download", R"({"repo":"a/b","name":"f.dmg","source":"mirror"})", ""},
      {"download", R"({"repo":"a/b","name":"f.dmg","source":null})", ""},
      {"download", R"({"repo":"a/b","name":"f.dmg"})", ""},
      {"download", R"({"repo":"a/b","name":"f.dmg","source":"Mirror"})",
       "invalid args `source` for command `download`: unknown variant, expected `github` or "
       "`mirror`"},
      {"resume_download", R"({"id":1,"source":true})",
       "invalid args `source` for command `resume_download`: invalid type: boolean, expected "
       "`github` or `mirror`"},
      // Operation: exact words, never absent
      {"manage", R"({"repo":"a/b","operation":"uninstall","version":null})", ""},
      {"manage", R"({"repo":"a/b","operation":"Install"})",
       "invalid args `operation` for command `manage`: unknown variant, expected one of "
       "`install`, `upgrade`, `uninstall`"},
      {"manage", R"({"repo":"a/b","operation":null})",
       "invalid args `operation` for command `manage`: invalid type: null, expected one of "
       "`install`, `upgrade`, `uninstall`"},
      {"manage", R"({"repo":"a/b"})", "command manage missing required key operation"},
      // the AI request: six text keys, no other
      {"ask_ai",
       R"({"request":{"provider":"ollama","endpoint":"","apiKey":"","model":"m","task":"t","input":"i"}})",
       ""},
      {"ask_ai",
       R"({"request":{"provider":"ollama","endpoint":"","apiKey":"","model":"m","task":"t"}})",
       "invalid args `request` for command `ask_ai`: missing field `input`"},
      {"ask_ai",
       R"({"request":{"provider":"ollama","endpoint":"","apiKey":"","model":"m","task":"t","input":"i","temperature":1}})",
       "invalid args `request` for command `ask_ai`: unknown field, expected one of `provider`, "
       "`endpoint`, `apiKey`, `model`, `task`, `input`"},
      {"ask_ai",
       R"({"request":{"provider":"ollama","endpoint":"","apiKey":null,"model":"m","task":"t","input":"i"}})",
       "invalid args `request` for command `ask_ai`: invalid type: null for field `apiKey`, "
       "expected a string"},
      {"ask_ai", R"({"request":"ollama"})",
       "invalid args `request` for command `ask_ai`: invalid type: string, expected an AI "
       "request object"},
      // or the six values in declaration order
      {"ask_ai", R"({"request":["ollama","","","m","t","i"]})", ""},
      {"ask_ai", R"({"request":["ollama","","","m","t"]})",
       "invalid args `request` for command `ask_ai`: invalid length 5, expected an AI request of "
       "six strings"},
      {"ask_ai", R"({"request":["ollama","","","m","t","i","x"]})",
       "invalid args `request` for command `ask_ai`: invalid length 7, expected an AI request of "
       "six strings"},
      {"ask_ai", R"({"request":["ollama","",1,"m","t","i"]})",
       "invalid args `request` for command `ask_ai`: invalid type: integer at index 2, expected a "
       "string"},
  };
  for (const auto& c : cases) {
    auto decoded = decode(c.command, c.args);
    if (c.error.empty()) {
      EXPECT_TRUE(decoded.ok()) << c.command << " " << c.args << ": " << decoded.error();
    } else {
      // ASSERT ends the test here because the next line reads error(), which has a meaning for a
      // refused result.
      ASSERT_FALSE(decoded.ok()) << c.command << " " << c.args;
      EXPECT_EQ(decoded.error(), c.error) << c.command << " " << c.args;
    }
  }
}

// An ask_ai request carries an API key, so a message may name the parameter, the type, the index
// or the known words, but not echo what was sent. The marker secret-7 is planted as a wrong type,
// an unknown word, a field name and a nested element.
TEST(ArgumentDecoding, NeverRepeatsTheOffendingValue) {
  // The error column stays empty and is not read here, since all rows must be refused.
  const Case cases[] = {
      {"pause", R"({"id":"secret-7"})", ""},
      {"download", R"({"repo":"a/b","name":"f","source":"secret-7"})", ""},
      {"manage", R"({"repo":"a/b","operation":"secret-7"})", ""},
      {"ask_ai", R"({"request":{"secret-7":""}})", ""},
      {"monthly_icons", R"({"repos":[["secret-7"]]})", ""},
  };
  for (const auto& c : cases) {
    auto decoded = decode(c.command, c.args);
    ASSERT_FALSE(decoded.ok()) << c.args;
    EXPECT_EQ(decoded.error().find("secret-7"), std::string::npos) << decoded.error();
  }
}

// Acceptance alone would not show a value stored under the wrong key or in the wrong form, so
// values are read back through the getter that matches the declared type.
TEST(ArgumentDecoding, HandsTheDecodedValuesToTheBody) {
  auto manage = decode("manage", R"({"repo":"a/b","operation":"upgrade","version":"1.2"})");
  ASSERT_TRUE(manage.ok());
  EXPECT_EQ(manage->text("repo"), "a/b");
  EXPECT_EQ(manage->operation("operation"), Operation::Upgrade);
  EXPECT_EQ(manage->optional_text("version"), "1.2");

  // An explicit null becomes nullopt, which a body can tell from a real id, zero included.
  auto reveal = decode("reveal", R"({"id":null})");
  ASSERT_TRUE(reveal.ok());
  EXPECT_EQ(reveal->optional_i64("id"), std::nullopt);

  auto list = decode("save_setup_list", R"({"id":-4,"name":"工具","repos":["a/b","c/d"]})");
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->optional_i64("id"), -4);
  EXPECT_EQ(list->text("name"), "工具");
  // The extra parentheses keep the preprocessor from taking the commas in the braces as further
  // macro arguments.
  EXPECT_EQ(list->texts("repos"), (std::vector<std::string>{"a/b", "c/d"}));

  auto translate =
      decode("translate_notes", R"({"repo":"a/b","revision":"r","ranges":[[3,9],[10,12]]})");
  ASSERT_TRUE(translate.ok());
  EXPECT_EQ(translate->ranges("ranges"), (std::vector<app::Range>{{3, 9}, {10, 12}}));

  auto download = decode("download", R"({"repo":"a/b","name":"f","source":"github"})");
  ASSERT_TRUE(download.ok());
  EXPECT_EQ(download->source("source"), download::Source::github);

  // The request may be sent as an object or as a list. In the object the field names decide, and
  // apiKey in the JSON is read back as api_key.
  auto ask = decode(
      "ask_ai",
      R"({"request":{"provider":"custom","endpoint":"https://x","apiKey":"k","model":"m","task":"keywords","input":"i"}})");
  ASSERT_TRUE(ask.ok());
  EXPECT_EQ(ask->request("request").api_key, "k");
  EXPECT_EQ(ask->request("request").task, "keywords");
  // In the list the position decides: provider, endpoint, apiKey, model, task and input are
  // indexes 0 to 5, so "k" at index 2 is the key and "i" at index 5 the input. Two swapped members
  // would still be accepted, as all six are strings, but these checks would fail.
  auto listed = decode("ask_ai", R"({"request":["custom","https://x","k","m","keywords","i"]})");
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->request("request").endpoint, "https://x");
  EXPECT_EQ(listed->request("request").api_key, "k");
  EXPECT_EQ(listed->request("request").input, "i");

  // A key the command does not declare is a programmer error, not an argument error.
  EXPECT_THROW((void)download->text("source"), std::logic_error);
  // The call above asks for source, which decoded to a Source and can't be read as text; this one
  // asks for version, which was not sent. Both throw instead of returning an empty string, so a
  // mistake in a body doesn't pass for an empty value.
  EXPECT_THROW((void)download->text("version"), std::logic_error);
}

// The JSON value keeps signed and unsigned integers apart. Parsed text gives 128 as unsigned, the
// int literal here as signed, so the unsigned reader has to look at sign and range rather than at
// the kind of integer.
TEST(ArgumentDecoding, ReadsIntegersBuiltInMemoryLikeParsedOnes) {
  // Values built in code hold non-negative numbers as signed integers.
  const auto* open_monthly = app::find_command("open_monthly");
  auto number = app::decode("open_monthly", open_monthly->params, json::Value{{"number", 128}});
  ASSERT_TRUE(number.ok()) << number.error();
  EXPECT_EQ(number->u32("number"), 128u);
  // Taking signed integers must not let negative ones through: -5 has to be refused rather than
  // wrap to 4294967291.
  auto negative = app::decode("open_monthly", open_monthly->params, json::Value{{"number", -5}});
  EXPECT_FALSE(negative.ok());
}

// Adding or removing a command, or changing its mode, has to be matched here. The 14 synchronous
// names are listed, and the other 23 must not be Sync.
TEST(CommandTable, HoldsTheThirtySevenNamesWithTheirKinds) {
  const auto all = app::commands();
  ASSERT_EQ(all.size(), 37u);
  const std::string_view synchronous[] = {"startup",
                                          "open_monthly",
                                          "favorite",
                                          "get_setup_lists",
                                          "save_setup_list",
                                          "delete_setup_list",
                                          "export_setup_list",
                                          "github",
                                          "search_github",
                                          "download",
                                          "remove_transfer",
                                          "pause",
                                          "cancel",
                                          "reveal"};
  std::size_t sync_count = 0;
  for (const auto& command : all) {
    // The pointers must be equal, not just the names. That holds while commands() gives a view of
    // the storage find_command searches, and it also catches a name entered twice, since a lookup
    // returns one entry for both.
    EXPECT_EQ(app::find_command(command.name), &command);
    bool listed = false;
    for (auto name : synchronous) listed = listed || name == command.name;
    EXPECT_EQ(command.mode == app::Mode::Sync, listed) << command.name;
    sync_count += command.mode == app::Mode::Sync ? 1 : 0;
  }
  // The loop walks the table, so it can't notice a listed name that the table lacks. The count
  // does: with one of the 14 gone it would be 13.
  EXPECT_EQ(sync_count, 14u);
  EXPECT_EQ(all.front().name, "startup");
  EXPECT_EQ(all.back().name, "reveal");
  // Lookup is exact: a capital letter or a leading space is enough to miss, and a miss is a null
  // pointer.
  EXPECT_EQ(app::find_command("Startup"), nullptr);
  EXPECT_EQ(app::find_command(" startup"), nullptr);
  EXPECT_EQ(app::find_command("plugin:event|listen"), nullptr);
}

}  // namespace
