#pragma once

#include <curl/curl.h>

#include <memory>
#include <new>

// Owners of libcurl's C handles; no raw handle outlives its owner.
namespace net::curl {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// A string list as libcurl takes it (headers, connect-to entries).
class List {
 public:
  void append(const char* item) {
    curl_slist* grown = curl_slist_append(head_.get(), item);
    if (grown == nullptr) throw std::bad_alloc();
    head_.release();
    head_.reset(grown);
  }
  curl_slist* get() const { return head_.get(); }

 private:
  std::unique_ptr<curl_slist, ListDeleter> head_;
};

// Initialises libcurl once per process; false when it could not. Safe from any thread.
bool ensure_global_init();

}  // namespace net::curl
