/*
 * Checks that a notifier turns a Transfer into one JSON payload for its callback, and that neither
 * an unwritable record nor a throwing callback reaches the caller as an exception.
 */
#include "download/notify.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Notifier, EmitsTheRecordWithoutItsInternalFields) {
  std::vector<std::string> sent;
  const download::Notify notify =
      download::notifier([&](const std::string& payload) { sent.push_back(payload); });
  Transfer transfer;
  transfer.id = 7;
  transfer.repo = "acme/Rocket";
  transfer.status = "cancelled";
  transfer.message = "已取消";
  // Token and directory are filled in so that their absence from the payload below proves they are
  // left out.
  transfer.token = std::string(32, 'a');
  transfer.directory = "/somewhere";
  notify(transfer);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0],
            R"({"id":7,"repo":"acme/Rocket","name":"","size":0,"done":0,"status":"cancelled",)"
            R"("message":"已取消","created":0,"digest":"","tag":"","expected":null,"mirror":false,)"
            R"("attempt":0})");

  // A record that cannot be written is dropped without a word.
  transfer.name = "bad\xFF";
  notify(transfer);
  EXPECT_EQ(sent.size(), 1u);
}

TEST(Notifier, AFailedDeliveryIsIgnored) {
  const download::Notify notify =
      download::notifier([](const std::string&) { throw std::runtime_error("window gone"); });
  EXPECT_NO_THROW(notify(Transfer{}));
  // An empty callback is accepted as well.
  EXPECT_NO_THROW(download::notifier({})(Transfer{}));
}

}  // namespace
