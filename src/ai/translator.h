#pragma once

#include <string>
#include <utility>

#include "net/client.h"
#include "runtime/permit.h"

namespace translation {

// The translation client behind its one-permit lock: a translation holds it from its start to
// its answer, so at most one request is ever in flight and callers go in turn. Safe from any
// thread.
class Translator {
 public:
  // The client while the lock is held; the lock goes back when this is dropped.
  class Hold {
   public:
    const net::Client& client() const { return client_; }

   private:
    friend class Translator;
    Hold(runtime::OnePermit::Hold permit, const net::Client& client)
        : permit_(std::move(permit)), client_(client) {}
    runtime::OnePermit::Hold permit_;
    const net::Client& client_;
  };

  explicit Translator(net::Client client) : client_(std::move(client)) {}
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Waits for the lock.
  Hold take() { return Hold(lock_.take(), client_); }

 private:
  runtime::OnePermit lock_;
  net::Client client_;
};

}  // namespace translation
