#pragma once
// What the import takes from a boring exchange file: the layers, the
// standard penetration tests, the observation notes and the position, as the
// texts the file holds (numbers are read when the source files are built).
// The element names differ from version to version; everything else is read
// alike.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_report.h"
#include "import/xml_bytes.h"
#include "import/xml_tree.h"

namespace mobu {

// Where an element lies in the file: the line it starts on, and its path
// below the root with its place among its kind ("コア情報/岩石土区分 3 件目"),
// which says more than the line in the many files written on one line.
struct PlaceInFile {
  long line = 0;
  std::wstring path;
};

struct BoringLayer {
  std::wstring depth;  // the bottom depth, the only layer depth the format has
  std::wstring name;
  long line = 0;  // of the layer's element in the file
  std::wstring place{};  // its path
};

struct PenetrationTest {
  std::wstring depth;        // where the test starts
  std::wstring blows;        // in all
  std::wstring penetration;  // in all, in the file's unit
  long line = 0;
  std::wstring place{};
};

struct ObservationNote {
  std::wstring depth;  // the top depth
  std::wstring text;
  long line = 0;
  std::wstring place{};
};

struct BoringPosition {
  std::wstring latitude_degrees, latitude_minutes, latitude_seconds;
  std::wstring longitude_degrees, longitude_minutes, longitude_seconds;
  std::wstring datum;  // the code of 測地系
  PlaceInFile at;        // of 経度緯度情報; where it is missing, of the file's start
  PlaceInFile datum_at;  // of 測地系; of 経度緯度情報 where it is missing
};

// A kind of data the target files have no place for (an element name), how
// many elements of it hold something, and where the first is.
struct NotCarried {
  std::wstring name;
  long count = 0;
  long first_line = 0;
  std::wstring first_place;
};

struct BoringXml {
  std::wstring version;            // DTD_version as the file gives it
  bool penetration_in_mm = false;  // from 4.00 on; centimetres before
  std::vector<BoringLayer> layers;
  std::vector<PenetrationTest> tests;
  std::vector<ObservationNote> notes;
  BoringPosition position;
  // The title values the target files have no place for; the ground
  // elevation and the groundwater levels (each where its values are) are
  // told as left out, the datum with the position.
  BoringTitle title;
  PlaceInFile elevation_at;
  std::vector<PlaceInFile> levels_at;  // of each of title.groundwater_levels
  // Every other kind of data left out, by the line of its first element.
  std::vector<NotCarried> not_carried;
};

// The boring of a document's root. Throws ImportRefused when the root is not
// a boring or its version is not one the import reads.
BoringXml ReadBoring(const XmlElement& root);

// The boring of a file's bytes, decoded whatever the declaration says (the
// encoding read is given too). Throws ImportRefused for a document that is
// not well-formed (with the parser's line and column), that is no boring, or
// whose version is not read.
struct BoringFile {
  XmlText decoded;  // its text is dropped once read
  BoringXml boring;
};
BoringFile ReadBoringFile(std::string_view bytes);

// Why a file whose name says it is a boring exchange file is none: its root
// element can be read and is another than a boring's (a delivery disc's index
// and management files). Nothing when it is a boring, or may be one: a file
// that cannot be read as far as its root element (cut short, not well-formed
// before it, in an encoding the import does not read) is refused by its run,
// which says what is wrong.
std::optional<std::wstring> NotBoringReason(std::string_view bytes);

}  // namespace mobu
