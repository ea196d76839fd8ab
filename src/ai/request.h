#pragma once

#include <string>

namespace ai {

// One request to the user's AI provider, exactly as the interface sends it. Nothing of it
// is stored.
struct Request {
  std::string provider;
  std::string endpoint;
  std::string api_key;  // the JSON key "apiKey"
  std::string model;
  std::string task;
  std::string input;
};

}  // namespace ai
