#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "monthly/icons/decoders.h"

// libpng reports errors by longjmp. Everything between its set-up and its end lives in a plain
// struct and in C-style helpers, so no C++ object is skipped by the jump; the picture is moved
// into C++ storage only after libpng is gone.
namespace monthly::icons {
namespace {

// Chunks that libpng keeps in memory (text, unknown chunks) and the size of any one of them.
constexpr png_uint_32 chunk_cache_max = 64;
constexpr png_alloc_size_t chunk_malloc_max = 4u << 20;

// Ahead of each block the allocator keeps its size, so a free can give it back to the budget.
struct alignas(std::max_align_t) BlockHead {
  std::size_t size;
};

struct PngRun {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
  std::size_t used;  // bytes libpng holds now
  png_structp png;
  png_infop info;
  png_uint_32 width;
  png_uint_32 height;
  unsigned char* pixels;  // malloc'd; freed by the caller
  png_bytep* rows;        // malloc'd
};

png_voidp counted_malloc(png_structp png, png_alloc_size_t size) {
  auto* run = static_cast<PngRun*>(png_get_mem_ptr(png));
  if (size > decoder_budget || run->used + size > decoder_budget) return nullptr;
  auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + size));
  if (head == nullptr) return nullptr;
  head->size = size;
  run->used += size;
  return head + 1;
}

void counted_free(png_structp png, png_voidp block) {
  if (block == nullptr) return;
  auto* run = static_cast<PngRun*>(png_get_mem_ptr(png));
  auto* head = static_cast<BlockHead*>(block) - 1;
  run->used -= head->size;
  std::free(head);
}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* run = static_cast<PngRun*>(png_get_io_ptr(png));
  if (length > run->size - run->offset) png_error(png, "truncated");
  std::memcpy(out, run->data + run->offset, length);
  run->offset += length;
}

void on_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Fills run->pixels with RGBA rows; false on any error. Only trivially destructible locals.
bool run_png(PngRun* run) {
  run->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, run, on_error, on_warning, run,
                                      counted_malloc, counted_free);
  if (run->png == nullptr) return false;
  run->info = png_create_info_struct(run->png);
  if (run->info == nullptr) {
    png_destroy_read_struct(&run->png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(run->png))) {
    png_destroy_read_struct(&run->png, &run->info, nullptr);
    return false;
  }
  png_set_user_limits(run->png, max_side, max_side);
  png_set_chunk_cache_max(run->png, chunk_cache_max);
  png_set_chunk_malloc_max(run->png, chunk_malloc_max);
  png_set_read_fn(run->png, run, read_bytes);
  png_read_info(run->png, run->info);

  int depth = 0;
  int colour = 0;
  png_get_IHDR(run->png, run->info, &run->width, &run->height, &depth, &colour, nullptr, nullptr,
               nullptr);
  if (!side_allowed(run->width, run->height)) png_error(run->png, "size");

  // Every colour type to 8-bit RGBA, without gamma correction.
  png_set_expand(run->png);
  png_set_strip_16(run->png);
  png_set_gray_to_rgb(run->png);
  png_set_add_alpha(run->png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(run->png);
  png_read_update_info(run->png, run->info);
  if (png_get_rowbytes(run->png, run->info) != std::size_t{run->width} * 4) {
    png_error(run->png, "layout");
  }

  const std::size_t stride = std::size_t{run->width} * 4;
  run->pixels = static_cast<unsigned char*>(std::malloc(stride * run->height));
  run->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * run->height));
  if (run->pixels == nullptr || run->rows == nullptr) png_error(run->png, "memory");
  for (png_uint_32 y = 0; y < run->height; ++y) run->rows[y] = run->pixels + stride * y;
  png_read_image(run->png, run->rows);
  png_read_end(run->png, nullptr);
  png_destroy_read_struct(&run->png, &run->info, nullptr);
  return true;
}

}  // namespace

std::optional<Image> decode_png(std::string_view bytes) {
  PngRun run{};
  run.data = reinterpret_cast<const unsigned char*>(bytes.data());
  run.size = bytes.size();
  const bool ok = run_png(&run);
  std::free(run.rows);
  std::optional<Image> image;
  if (ok) {
    image.emplace();
    image->width = run.width;
    image->height = run.height;
    image->rgba.assign(run.pixels, run.pixels + std::size_t{run.width} * run.height * 4);
  }
  std::free(run.pixels);
  return image;
}

}  // namespace monthly::icons
