/*
 * Feeds the input to a streaming decoder window by window, collects what it produces in one
 * string, and lets the decoder's result decide whether to go on, finish or give up.
 */
#include "host/brotli.h"

#include <brotli/decode.h>

#include <memory>

namespace host {
namespace {

struct DecoderDelete {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDelete>;

constexpr std::size_t window = 4096;

}  // namespace

std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed) {
  Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::string out;
  out.reserve(compressed.size());
  std::size_t offset = 0;
  unsigned char buffer[window];
  for (;;) {
    std::size_t available_in = std::min(window, compressed.size() - offset);
    const std::uint8_t* next_in = compressed.data() + offset;
    std::size_t available_out = window;
    std::uint8_t* next_out = buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // The decoder may stop inside a window, so the next one starts at the first unread byte:
    // 10,000 bytes that are read whole go in as 4,096, 4,096 and 1,808.
    offset = static_cast<std::size_t>(next_in - compressed.data());
    out.append(reinterpret_cast<const char*>(buffer), window - available_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (offset != compressed.size()) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // All input is used and the stream is still incomplete, so another round would have
        // nothing to feed. Empty input ends here too.
        if (offset == compressed.size()) return std::nullopt;
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace host
