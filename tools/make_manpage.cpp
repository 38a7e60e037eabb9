// Writes the manual page vexelbrush(1) to standard output. The options come from the command
// line's own table (app::DescribeOptions), so the page lists exactly what the app accepts; the
// build runs this for the installed page. Usage: make_manpage VERSION OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "CommandLine.h"

namespace {

// roff takes a leading dot or quote as a request, and a backslash as an escape.
std::string Roff(const std::string& text) {
  // Escaping goes into a fresh string one character at a time, so the backslashes added here are
  // never escaped again: "--a\b" becomes "\-\-a\eb".
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // Only the first character matters for requests. The zero-width "\&" goes in front after the
  // loop, so its own backslash stays intact: ".png" becomes "\&.png" and still prints as ".png".
  // Empty text stays empty.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s VERSION OUTPUT\n", argv[0]);
    return 2;
  }
  std::string page;
  // Literals carry their roff markup by hand; only text from outside them goes through Roff, which
  // would turn their font switches into printed text.
  page += ".TH VEXELBRUSH 1 \"\" \"vexelbrush " + Roff(argv[1]) + "\" \"User Commands\"\n";
  page += ".SH NAME\nvexelbrush \\- paint Minecraft skins on a 3D character\n";
  page += ".SH SYNOPSIS\n.B vexelbrush\n[\\fIOPTION\\fR]... [\\fIFILE\\fR]\n";
  page +=
      ".SH DESCRIPTION\n"
      "Vexelbrush paints Minecraft character skins, 64x64 RGBA PNG images (the legacy 64x32 "
      "layout is read and upgraded), on a rotatable 3D character built of one coloured cell per "
      "skin pixel.\n"
      "Paint the cells with the pencil, the bucket, the eraser and the eyedropper; pick colours "
      "from the palette, the HSV picker or a hex code; undo and redo; hide body parts and the "
      "clothing layer.\n"
      ".PP\n"
      "The work is saved every three seconds in the data folder and is back at the next start.\n";
  page += ".SH OPTIONS\n";
  // .TP takes the next line as the tag and what follows as the indented body, so each option must
  // emit its tag line before its description.
  for (const app::OptionDoc& option : app::DescribeOptions()) {
    page += ".TP\n";
    // Name and value are escaped separately, inside the font switches. A name "--size" with value
    // "N" gives "\fB\-\-size\fR \fIN\fR"; an empty value drops the space and the italics too.
    if (option.positional)
      page += ".I " + Roff(option.name) + "\n";
    else
      page += "\\fB" + Roff(option.name) + "\\fR" +
              (option.value.empty() ? "" : " \\fI" + Roff(option.value) + "\\fR") + "\n";
    page += Roff(option.description) + "\n";
  }
  // Unlike the options above, this text is fixed, so option names repeated here must be kept in
  // step with the table by hand.
  page +=
      ".SH ENVIRONMENT\n"
      ".TP\n.B VEXELBRUSH_ASSETS\nThe assets folder, when \\fB\\-\\-assets\\fR is not given.\n"
      ".TP\n.B VEXELBRUSH_SKIN_SERVICE\nThe skin service's address, when "
      "\\fB\\-\\-skin\\-service\\fR is not given.\n"
      ".TP\n.B VEXELBRUSH_PROMO_SERVICE\nThe cross-promotion service's address, when "
      "\\fB\\-\\-promo\\-service\\fR is not given.\n"
      ".TP\n.B VEXELBRUSH_AD_SERVICE\nThe advert service's address, when "
      "\\fB\\-\\-ad\\-service\\fR is not given.\n"
      ".TP\n.B XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME\nWhere the autosave, the settings "
      "and the downloads are kept, below \\fIvexelbrush\\fR.\n";
  page +=
      ".SH FILES\n"
      ".TP\n.I $XDG_DATA_HOME/vexelbrush/autosave.png\nThe skin being edited, saved every three "
      "seconds.\n"
      ".TP\n.I $XDG_CONFIG_HOME/vexelbrush/settings.json\nThe settings.\n"
      ".TP\n.I /usr/share/vexelbrush/\nThe skins, sounds, icons and name lists the app ships "
      "with.\n";
  page +=
      ".SH EXIT STATUS\n"
      "0 after a clean quit, 1 when the app cannot start or a requested file cannot be written, "
      "2 for a bad option or value.\n";
  page += ".SH SEE ALSO\nhttps://vexelbrush.app/\n";
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page;
  // Closing flushes the buffer, so the test below catches late write errors as well as a failed
  // open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
