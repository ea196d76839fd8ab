/*
 * Turns a request and the settings into a client and a POST that are ready to send. prepare
 * resolves the provider first, because the address, key and model rules and the body's extra
 * fields all depend on it. The checks then run in a fixed order and the first failure decides the
 * sentence. The client and body are built only after every check has passed, so body can rely on a
 * known task and a valid model name.
 */
#include "ai/prepare.h"

#include <array>
#include <optional>
#include <utility>

#include "ai/prompts.h"
#include "json/strict.h"
#include "net/url.h"
#include "text/unicode.h"

namespace ai {
namespace {

constexpr const char* unknown_provider = "未知的 AI 服务";
constexpr const char* bad_address =
    "请检查 AI 服务地址，自定义接口需使用完整 HTTPS 地址且不含凭据、参数或片段";
constexpr const char* bad_key = "请检查所选 AI 服务的 API Key";
constexpr const char* bad_model = "请检查模型名称";
constexpr const char* cloud_model = "Ollama 本机模式仅支持本地模型，请换用已下载的模型";
constexpr const char* bad_input = "请检查 AI 请求内容或缩短原文";
constexpr const char* no_client = "无法连接 AI 服务，请检查网络或模型设置";

constexpr std::size_t key_limit = 4096;
constexpr std::size_t model_limit = 256;
constexpr std::size_t input_limit = 65'536;
constexpr int max_tokens = 1400;

enum class Provider { ollama, bigmodel, siliconflow, custom };

std::optional<Provider> provider_of(std::string_view name) {
  if (name == "ollama") return Provider::ollama;
  if (name == "bigmodel") return Provider::bigmodel;
  if (name == "siliconflow") return Provider::siliconflow;
  if (name == "custom") return Provider::custom;
  return std::nullopt;
}

// A provider with a fixed address accepts an empty endpoint or exactly its own address, compared
// byte for byte, so even an added trailing slash is refused. Only custom takes its address from
// the request.
Result<net::Url> address(Provider provider, std::string_view endpoint, const Endpoints& fixed) {
  std::string_view chosen = endpoint;
  if (provider != Provider::custom) {
    const std::string_view own = provider == Provider::ollama     ? ollama_address
                                 : provider == Provider::bigmodel ? fixed.bigmodel
                                                                  : fixed.siliconflow;
    if (!endpoint.empty() && endpoint != own) return fail(bad_address);
    chosen = own;
  }
  // Reached with an empty address by a custom provider without an endpoint, or by a fixed address
  // that is empty in the settings.
  if (chosen.empty()) return fail(bad_address);
  Result<net::Url> url = net::Url::parse(chosen);
  if (!url) return fail(bad_address);
  // Returns before the HTTPS rule, which the plain HTTP loopback address would fail.
  if (provider == Provider::ollama) return url;
  // The parser drops an empty query or fragment, so the raw text is what tells them apart.
  if (url->scheme != "https" || !url->user.empty() || !url->password.empty() ||
      chosen.find_first_of("?#") != std::string_view::npos)
    return fail(bad_address);
  return url;
}

// Expects the trimmed key. The local provider must have none, the two fixed cloud providers need
// one, and custom may go either way.
Status check_key(Provider provider, std::string_view key) {
  if (provider == Provider::ollama && !key.empty()) return fail(bad_key);
  if ((provider == Provider::bigmodel || provider == Provider::siliconflow) && key.empty())
    return fail(bad_key);
  if (key.size() > key_limit) return fail(bad_key);
  for (const char c : key) {
    // Only visible ASCII passes, so no space or line break can get into the Authorization header.
    // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
    // 0x7E).
    if (c < 0x21 || c > 0x7E) return fail(bad_key);
  }
  return {};
}

bool is_control_character(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// UTF-8 validity is tested before the name is trimmed or decoded. The name is checked but not
// changed: surrounding spaces pass here and are sent as given.
Status check_model(Provider provider, std::string_view model) {
  if (model.size() > model_limit || !text::valid_utf8(model) || text::trim(model).empty())
    return fail(bad_model);
  for (const char32_t c : text::decode(model)) {
    if (is_control_character(c)) return fail(bad_model);
  }
  if (provider == Provider::ollama) {
    // The name is lowered first so that "x:Cloud" and "x-CLOUD" are caught too. The marker counts
    // anywhere in the name, not just at its end.
    const std::string lower = text::ascii_lower(model);
    if (lower.find(":cloud") != std::string::npos || lower.find("-cloud") != std::string::npos)
      return fail(cloud_model);
  }
  return {};
}

// True only for a member that is present, is a string and is not blank; a number or null counts as
// missing.
bool filled_text(const json::Value& object, const char* member) {
  const auto found = object.find(member);
  return found != object.end() && found->is_string() &&
         !text::trim(found->get_ref<const std::string&>()).empty();
}

// The size limit comes before parsing, so an oversized input costs no parse. The input must be a
// JSON object whose own "task" equals the request's: the request's task picks the system prompt,
// while the model reads the input as the user message, and the two must agree.
Status check_input(std::string_view task, std::string_view input) {
  if (input.size() > input_limit) return fail(bad_input);
  auto parsed = json::parse(input);
  if (!parsed || !parsed->is_object()) return fail(bad_input);
  const json::Value& object = *parsed;
  const auto named = object.find("task");
  if (named == object.end() || !named->is_string() || named->get_ref<const std::string&>() != task)
    return fail(bad_input);
  if (task == "search") {
    const auto candidates = object.find("candidates");
    // Only a non-empty array is required here; what each candidate holds is not examined.
    if (!filled_text(object, "query") || candidates == object.end() || !candidates->is_array() ||
        candidates->empty())
      return fail(bad_input);
    return {};
  }
  if (task == "keywords") return filled_text(object, "query") ? Status() : fail(bad_input);
  if (task == "project" || task == "notes") {
    for (const char* member : {"repo", "title", "text"}) {
      if (!filled_text(object, member)) return fail(bad_input);
    }
    return {};
  }
  // An unknown task ends here even when the input names the same one, so body never asks for a
  // prompt that does not exist.
  return fail(bad_input);
}

// The input goes in as one string, not as nested JSON, so the user message is exactly the text
// that check_input accepted.
std::string body(Provider provider, const Request& request) {
  json::Value body = json::Value::object();
  body["model"] = request.model;
  body["messages"] = json::Value::array({
      {{"role", "system"}, {"content", system_prompt(request.task)}},
      {{"role", "user"}, {"content", request.input}},
  });
  body["max_tokens"] = max_tokens;
  body["stream"] = false;
  if (provider == Provider::bigmodel) body["thinking"] = {{"type", "disabled"}};
  // The extra fields depend on the model name, matched with its case. "Qwen/Qwen3-14B" gets only
  // enable_thinking; "Qwen/Qwen3-8B" also gets response_format, but just for search, whose prompt
  // asks for a JSON object.
  if (provider == Provider::siliconflow && request.model.starts_with("Qwen/Qwen3-")) {
    body["enable_thinking"] = false;
    if (request.task == "search" && request.model == "Qwen/Qwen3-8B")
      body["response_format"] = {{"type", "json_object"}};
  }
  return json::write(body);
}

}  // namespace

Result<Prepared> prepare(const Request& request, const Settings& settings) {
  const std::optional<Provider> provider = provider_of(request.provider);
  if (!provider) return fail(unknown_provider);
  Result<net::Url> url = address(*provider, request.endpoint, settings.endpoints);
  if (!url) return std::move(url).take_error();
  // Checked on the raw key, before trim works on it. The view from trim points into
  // request.api_key, which outlives this call.
  if (!text::valid_utf8(request.api_key)) return fail(bad_key);
  const std::string_view key = text::trim(request.api_key);
  if (Status checked = check_key(*provider, key); !checked) return std::move(checked).take_error();
  if (Status checked = check_model(*provider, request.model); !checked)
    return std::move(checked).take_error();
  if (Status checked = check_input(request.task, request.input); !checked)
    return std::move(checked).take_error();

  net::ClientOptions options;
  options.https_only = *provider != Provider::ollama;
  options.connect_timeout = settings.connect_timeout;
  options.timeout = settings.timeout;
  net::NetConfig network = settings.network;
  // The local server is reached directly, whatever proxy the environment names.
  if (*provider == Provider::ollama) network.proxy_from_environment = false;
  Result<net::Client> client = net::Client::build(std::move(options), network);
  if (!client) return fail(no_client);

  net::Request post;
  post.url = url->text;
  post.method = net::Method::post;
  post.headers.push_back({"Content-Type", "application/json"});
  // An empty key, possible for the local and custom providers, sends no Authorization header at
  // all rather than a bare "Bearer ".
  if (!key.empty()) post.headers.push_back({"Authorization", "Bearer " + std::string(key)});
  post.body = body(*provider, request);
  return Prepared{std::move(*client), std::move(post)};
}

}  // namespace ai
