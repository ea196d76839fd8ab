#pragma once

#include <string>
#include <vector>

namespace fakes {

// Every host name the loopback fakes answer for, all in the one test certificate and routed to
// the fake by each test's network configuration. Add a name here to serve it.
inline const std::vector<std::string>& served_hosts() {
  static const std::vector<std::string> hosts = {
      // The code host: web, API, raw files, objects, release assets, archives, pictures.
      "github.com",
      "api.github.com",
      "raw.githubusercontent.com",
      "objects.githubusercontent.com",
      "release-assets.githubusercontent.com",
      "codeload.github.com",
      "avatars.githubusercontent.com",
      "user-images.githubusercontent.com",
      // Other outside services.
      "modelscope.cn",
      "www.modelscope.cn",
      "lfs.modelscope.cn",
      "cdn.modelscope.cn",
      "hellogithub.com",
      "open.bigmodel.cn",
      "api.siliconflow.cn",
      "index-translate.bilibili.com",
      // Stand-ins for services without a fixed address, and a host outside every allowed list.
      "catalog.example",
      "www.catalog.example",
      "elsewhere.example",
      // A user's own AI service.
      "ai.example",
  };
  return hosts;
}

// The loopback address, also named in the certificate so that a redirect to it can succeed.
inline constexpr const char* loopback = "127.0.0.1";

}  // namespace fakes
