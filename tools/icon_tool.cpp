// quarrowin-icon: renders the game's icon into a hicolor icon theme folder at build time,
// a PNG for every size given and one SVG, all from the same drawing.
//   quarrowin-icon NAME DIR SIZE...  writes DIR/SIZExSIZE/apps/NAME.png and
//                                    DIR/scalable/apps/NAME.svg
#include <cairo-svg.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/screens/title_art.h"
#include "platform/cairo_canvas.h"
#include "platform/offscreen.h"

namespace {

// Each size on the command line becomes one PNG, drawn on an offscreen canvas of that side, and a
// last step draws the icon once more into an SVG. main gets the target folder from appsFolder,
// then hands the full path to writePng or writeSvg. The first failed write ends the run with 1 and
// leaves the files already written in place; too few arguments end it with 2.
constexpr double kScalableSide = 512;

std::filesystem::path appsFolder(const std::filesystem::path& theme, const std::string& size) {
  auto folder = theme / size / "apps";
  std::filesystem::create_directories(folder);
  return folder;
}

bool writePng(const std::filesystem::path& file, int side) {
  platform::Offscreen offscreen(side, side);
  host::drawGameIcon(offscreen.canvas(), side);
  return offscreen.writePng(file.string());
}

bool writeSvg(const std::filesystem::path& file) {
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kScalableSide, kScalableSide);
  cairo_t* cr = cairo_create(surface);
  {
    platform::CairoCanvas canvas(cr);
    host::drawGameIcon(canvas, kScalableSide);
  }
  cairo_destroy(cr);
  // Finishing writes out what is left of the document, so the status has to be read after this
  // call and before the surface is destroyed. An error from creating the surface also shows up
  // there.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: quarrowin-icon NAME DIR SIZE...\n";
    return 2;
  }
  const std::string name = argv[1];
  const std::filesystem::path theme = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    // atoi gives 0 for text without a leading number. The side is tested first, so such an
    // argument creates no 0x0 folder.
    if (side <= 0 || !writePng(appsFolder(theme, size) / (name + ".png"), side)) {
      std::cerr << "quarrowin-icon: cannot write the " << argv[i] << " icon\n";
      return 1;
    }
  }
  if (!writeSvg(appsFolder(theme, "scalable") / (name + ".svg"))) {
    std::cerr << "quarrowin-icon: cannot write the scalable icon\n";
    return 1;
  }
  return 0;
}
