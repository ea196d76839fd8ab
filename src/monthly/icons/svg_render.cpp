/*
 * Loads drawing text into librsvg, settles its size, renders it onto a cairo image surface and
 * hands the raw pixels to unpremultiply. Each step depends on the one before, and a failure
 * returns an empty result. The library objects sit in owning pointers once they are made, so early
 * returns release them.
 */
#include "monthly/icons/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "monthly/icons/thumbnail.h"

namespace monthly::icons {
namespace {

struct ObjectDrop {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct SurfaceDrop {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDrop {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct ErrorDrop {
  void operator()(GError* error) const { g_error_free(error); }
};

bool usable(double side) {
  return std::isfinite(side) && side > 0;
}

struct Extent {
  double width = 0;
  double height = 0;
};

// The pixel size is unknown when, for instance, the width is a percentage, so the viewBox stands
// in. Values come back unchecked: render_svg still tests them with usable.
std::optional<Extent> extent(RsvgHandle* handle) {
  Extent size;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height)) return size;
  gboolean has_viewbox = FALSE;
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox,
                                       &viewbox);
  if (!has_viewbox) return std::nullopt;
  return Extent{viewbox.width, viewbox.height};
}

}  // namespace

std::optional<Image> render_svg(std::string_view filtered) {
  GError* raw_error = nullptr;
  std::unique_ptr<RsvgHandle, ObjectDrop> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(filtered.data()), filtered.size(), &raw_error));
  std::unique_ptr<GError, ErrorDrop> error(raw_error);
  if (!handle) return std::nullopt;
  // Set before the size is asked, since physical units turn into pixels at this density: 1in
  // becomes 96.
  rsvg_handle_set_dpi(handle.get(), 96.0);

  const auto size = extent(handle.get());
  if (!size || !usable(size->width) || !usable(size->height)) return std::nullopt;
  const double larger = std::max(size->width, size->height);
  const double smaller = std::min(size->width, size->height);
  if (larger > 1.5 * smaller) return std::nullopt;

  const int side = static_cast<int>(icon_side);
  std::unique_ptr<cairo_surface_t, SurfaceDrop> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  std::unique_ptr<cairo_t, CairoDrop> cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;

  // A 48 by 32 drawing gets scale 2, a 96 by 64 viewport, x = 0 and y = 16.
  const double scale = icon_side / larger;
  RsvgRectangle viewport;
  viewport.width = size->width * scale;
  viewport.height = size->height * scale;
  viewport.x = (icon_side - viewport.width) / 2;
  viewport.y = (icon_side - viewport.height) / 2;
  raw_error = nullptr;
  const gboolean drawn = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &raw_error);
  // Taken over before the test so that the error is freed on either path.
  error.reset(raw_error);
  if (!drawn) return std::nullopt;
  cr.reset();
  cairo_surface_flush(surface.get());

  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  if (data == nullptr) return std::nullopt;
  std::vector<std::uint32_t> pixels(std::size_t{icon_side} * icon_side);
  // Rows are copied one at a time because the stride may exceed the 384 bytes of pixels in a row.
  for (int y = 0; y < side; ++y) {
    std::memcpy(pixels.data() + std::size_t(y) * icon_side, data + std::size_t(y) * stride,
                std::size_t{icon_side} * 4);
  }
  return unpremultiply(pixels);
}

}  // namespace monthly::icons
