#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "monthly/icons/decoders.h"

// libjpeg reports errors through its error manager, which here leaves by longjmp instead of
// ending the process. As with PNG, only plain structs and C-style helpers live across the jump.
namespace monthly::icons {
namespace {

// A progressive file may hold any number of scans, each one a pass over the whole picture.
constexpr int max_scans = 100;

struct JpegRun {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf leave;
  const unsigned char* data;
  std::size_t size;
  unsigned char* pixels;  // malloc'd RGBA; freed by the caller
  unsigned char* row;     // malloc'd CMYK row
  JDIMENSION width;
  JDIMENSION height;
};

[[noreturn]] void give_up(JpegRun* run);

[[noreturn]] void on_error(j_common_ptr common) {
  give_up(static_cast<JpegRun*>(common->client_data));
}

[[noreturn]] void give_up(JpegRun* run) {
  std::longjmp(run->leave, 1);
}

// Warnings (level -1) report corrupt data, a truncated file among them: such a file is refused.
void on_message(j_common_ptr common, int level) {
  if (level < 0) give_up(static_cast<JpegRun*>(common->client_data));
}

void on_progress(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number > max_scans) on_error(common);
}

// Converts one CMYK row to RGBA. Files written with an Adobe marker store the inks inverted.
void cmyk_to_rgba(const unsigned char* cmyk, unsigned char* rgba, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x) {
    unsigned k = cmyk[4 * x + 3];
    if (!inverted) k = 255 - k;
    for (int c = 0; c < 3; ++c) {
      unsigned ink = cmyk[4 * x + c];
      if (!inverted) ink = 255 - ink;
      rgba[4 * x + c] = static_cast<unsigned char>((ink * k + 127) / 255);
    }
    rgba[4 * x + 3] = 255;
  }
}

// Fills run->pixels; false on any error. Only trivially destructible locals.
bool run_jpeg(JpegRun* run) {
  run->info.err = jpeg_std_error(&run->errors);
  run->errors.error_exit = on_error;
  run->errors.emit_message = on_message;
  run->info.client_data = run;
  if (setjmp(run->leave)) {
    jpeg_destroy_decompress(&run->info);
    return false;
  }
  jpeg_create_decompress(&run->info);
  run->info.mem->max_memory_to_use = static_cast<long>(decoder_budget);
  run->progress.progress_monitor = on_progress;
  run->info.progress = &run->progress;
  jpeg_mem_src(&run->info, run->data, static_cast<unsigned long>(run->size));
  if (jpeg_read_header(&run->info, TRUE) != JPEG_HEADER_OK) give_up(run);
  if (!side_allowed(run->info.image_width, run->info.image_height)) {
    give_up(run);
  }

  const bool cmyk =
      run->info.jpeg_color_space == JCS_CMYK || run->info.jpeg_color_space == JCS_YCCK;
  run->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&run->info);
  run->width = run->info.output_width;
  run->height = run->info.output_height;
  if (!side_allowed(run->width, run->height) || run->info.output_components != 4) {
    give_up(run);
  }

  const std::size_t stride = std::size_t{run->width} * 4;
  run->pixels = static_cast<unsigned char*>(std::malloc(stride * run->height));
  if (run->pixels == nullptr) give_up(run);
  if (cmyk) {
    run->row = static_cast<unsigned char*>(std::malloc(stride));
    if (run->row == nullptr) give_up(run);
  }
  while (run->info.output_scanline < run->height) {
    unsigned char* target = run->pixels + stride * run->info.output_scanline;
    JSAMPROW rows[1] = {cmyk ? run->row : target};
    if (jpeg_read_scanlines(&run->info, rows, 1) != 1) give_up(run);
    if (cmyk) cmyk_to_rgba(run->row, target, run->width, run->info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&run->info);
  jpeg_destroy_decompress(&run->info);
  return true;
}

}  // namespace

std::optional<Image> decode_jpeg(std::string_view bytes) {
  auto* run = static_cast<JpegRun*>(std::calloc(1, sizeof(JpegRun)));
  if (run == nullptr) return std::nullopt;
  run->data = reinterpret_cast<const unsigned char*>(bytes.data());
  run->size = bytes.size();
  const bool ok = run_jpeg(run);
  std::optional<Image> image;
  if (ok) {
    image.emplace();
    image->width = run->width;
    image->height = run->height;
    image->rgba.assign(run->pixels, run->pixels + std::size_t{run->width} * run->height * 4);
  }
  std::free(run->row);
  std::free(run->pixels);
  std::free(run);
  return image;
}

}  // namespace monthly::icons
