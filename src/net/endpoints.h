#pragma once

#include <string>

// Every outside address the program speaks to. The defaults are the real hosts; where no real
// address exists the field is empty and the feature that needs it answers that it cannot run.
// Tests keep these values and route the hosts to loopback fakes.
struct Endpoints {
  std::string github_web = "https://github.com";
  std::string github_api = "https://api.github.com";
  std::string github_raw = "https://raw.githubusercontent.com";

  // The download mirror: an https prefix ending in "/" to which a whole GitHub download address
  // is appended. No mirror address has been chosen, so none is offered while it is empty.
  std::string download_mirror;
};
