#include "import/source_files.h"

#include "common/messages.h"
#include "import/cp932_text.h"
#include "import/import_numbers.h"
#include "import/soil_names.h"
#include "common/path_check.h"
#include "platform/codec.h"

namespace mobu {
namespace {

constexpr int kLayerFields = 20;
constexpr int kTestFields = 10;

std::wstring Record(const std::vector<std::wstring>& fields) {
  std::wstring line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += L',';
    line += fields[i];
  }
  return line;
}

// Files with no line are not built.
std::optional<std::vector<std::wstring>> Built(std::vector<std::wstring> lines) {
  if (lines.empty()) return std::nullopt;
  return lines;
}

// The findings of one import, each told of the XML file and a line of it.
class ImportFindings {
 public:
  ImportFindings(const std::wstring& xml_name, std::vector<Finding>& findings)
      : xml_name_(xml_name), findings_(findings) {}

  void Tell(Severity severity, long line, std::wstring text) {
    findings_.push_back({severity, xml_name_, line, std::nullopt, std::move(text)});
  }
  // Of an element, named before the text.
  void Tell(Severity severity, const PlaceInFile& at, const std::wstring& text) {
    Tell(severity, at.line, AtElement(at.path) + text);
  }

  // The depth as a number; a record without one is told and left out.
  std::optional<std::wstring> Depth(const std::wstring& depth,
                                    std::wstring (*skipped)(const std::wstring&),
                                    const PlaceInFile& at) {
    std::optional<std::wstring> number = ImportedNumber(depth);
    if (!number) Tell(Severity::kWarning, at, skipped(depth));
    return number;
  }

  // Findings of an element, made elsewhere.
  void Told(const std::wstring& path, std::vector<Finding> findings) {
    for (auto& finding : findings) {
      finding.text = AtElement(path) + finding.text;
      findings_.push_back(std::move(finding));
    }
  }

  const std::wstring& xml_name() const { return xml_name_; }

 private:
  const std::wstring& xml_name_;
  std::vector<Finding>& findings_;
};

// One record a layer: the bottom depth in field 2, the codes of its soil
// name in fields 9 to 14 (field 1 and the rest have no meaning given).
std::vector<std::vector<std::wstring>> LayerRecords(const BoringXml& boring, SoilNameReader& names,
                                                    ImportFindings& import) {
  std::vector<std::vector<std::wstring>> records;
  for (const auto& layer : boring.layers) {
    std::optional<std::wstring> depth =
        import.Depth(layer.depth, SkippedLayerFinding, {layer.line, layer.place});
    if (!depth) continue;
    SoilNameReading reading = names.Read(layer.name);
    import.Told(layer.place, SoilNameFindings(import.xml_name(), layer.line, layer.name, reading));
    std::vector<std::wstring> fields(kLayerFields);  // field k is fields[k - 1]
    fields[1] = TwoDecimals(*depth);
    fields[8] = reading.first.admixture;
    fields[9] = reading.first.quality;
    fields[10] = reading.first.main;
    fields[11] = reading.second.admixture;
    fields[12] = reading.second.quality;
    fields[13] = reading.second.main;
    records.push_back(std::move(fields));
  }
  return records;
}

std::wstring NumberOrEmpty(const std::wstring& text) {
  std::optional<std::wstring> number = ImportedNumber(text);
  return number ? ShortestNumber(*number) : std::wstring();
}

// Depth, blows and penetration in centimetres (the format gives
// millimetres from 4.00 on).
std::vector<std::wstring> TestLines(const BoringXml& boring, ImportFindings& import) {
  std::vector<std::wstring> lines;
  for (const auto& test : boring.tests) {
    std::optional<std::wstring> depth =
        import.Depth(test.depth, SkippedTestFinding, {test.line, test.place});
    if (!depth) continue;
    std::vector<std::wstring> fields(kTestFields);
    fields[1] = TwoDecimals(*depth);
    fields[2] = NumberOrEmpty(test.blows);
    std::optional<std::wstring> penetration = ImportedNumber(test.penetration);
    if (penetration) {
      fields[3] = boring.penetration_in_mm ? TenthOf(*penetration) : ShortestNumber(*penetration);
    }
    lines.push_back(Record(fields));
  }
  return lines;
}

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }

bool IsTrimmedBlank(wchar_t c) { return c == L' ' || c == 0x3000; }

// A note as one quoted field on one line: line breaks (also the two
// characters "\n" that many files write for one) become a blank, control
// characters go, a double quote becomes ” so that the field ends where it
// should.
std::wstring NoteText(std::wstring_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
      out += L' ';
      ++i;
    } else if (IsLineBreak(c)) {
      while (i + 1 < text.size() && IsLineBreak(text[i + 1])) ++i;
      out += L' ';
    } else if (c < 0x20 || c == 0x7F) {
      continue;
    } else if (c == L'"') {
      out += L'”';
    } else {
      AppendHeldByCp932(out, text, i);
    }
  }
  std::size_t first = 0, last = out.size();
  while (first < last && IsTrimmedBlank(out[first])) ++first;
  while (last > first && IsTrimmedBlank(out[last - 1])) --last;
  return out.substr(first, last - first);
}

std::vector<std::wstring> NoteLines(const BoringXml& boring, ImportFindings& import) {
  std::vector<std::wstring> lines;
  long empty = 0;
  const ObservationNote* first_empty = nullptr;
  for (const auto& note : boring.notes) {
    std::wstring text = NoteText(note.text);
    if (text.empty()) {
      if (empty++ == 0) first_empty = &note;
      continue;
    }
    std::optional<std::wstring> depth =
        import.Depth(note.depth, SkippedNoteFinding, {note.line, note.place});
    if (!depth) continue;
    lines.push_back(L"," + TwoDecimals(*depth) + L",\"" + text + L"\"");
  }
  if (first_empty) {
    import.Tell(Severity::kInfo, first_empty->line,
                AtElement(first_empty->place, empty > 1) + EmptyNotesFinding(empty));
  }
  return lines;
}

// Lines 5 to 10 hold the latitude and the longitude, each as degrees,
// minutes and seconds; the file is built only when all six are numbers and
// degrees and minutes are whole.
std::vector<std::wstring> PositionLines(const BoringPosition& position, ImportFindings& import) {
  const BoringPosition& p = position;
  const std::wstring* texts[] = {&p.latitude_degrees,  &p.latitude_minutes,  &p.latitude_seconds,
                                 &p.longitude_degrees, &p.longitude_minutes, &p.longitude_seconds};
  std::vector<std::wstring> lines(4);
  for (std::size_t i = 0; i < 6; ++i) {
    std::optional<std::wstring> number = ImportedNumber(*texts[i]);
    bool seconds = i % 3 == 2;
    if (!number || (!seconds && !IsWhole(*number))) {
      import.Tell(Severity::kInfo, position.at, kPositionNotCarriedFinding);
      return {};
    }
    lines.push_back(seconds ? TwoDecimals(*number) : ShortestNumber(*number));
  }
  return lines;
}

// The coordinates are carried as the file gives them, whatever their datum;
// anything but the current one (JGD2011, code 2) is told, and the Tokyo
// datum (0) warned of: its positions lie hundreds of metres from JGD ones.
void TellDatum(const BoringPosition& position, ImportFindings& import) {
  std::optional<std::wstring> code = ImportedNumber(position.datum);
  std::wstring shortest = code ? ShortestNumber(*code) : std::wstring();
  if (shortest == L"2") return;
  import.Tell(shortest == L"0" ? Severity::kWarning : Severity::kInfo, position.datum_at,
              DatumFinding(position.datum, shortest));
}

// The ground elevation and each groundwater level, which an engineer needs
// and the target files cannot hold.
void TellTitleLeftOut(const BoringXml& boring, ImportFindings& import) {
  const BoringTitle& title = boring.title;
  if (!title.ground_elevation.empty()) {
    import.Tell(Severity::kWarning, boring.elevation_at,
                GroundElevationFinding(title.ground_elevation));
  }
  for (std::size_t i = 0; i < title.groundwater_levels.size(); ++i) {
    const GroundwaterLevel& level = title.groundwater_levels[i];
    import.Tell(Severity::kWarning, boring.levels_at[i],
                GroundwaterLevelFinding(
                    GroundwaterLevelText(level.depth, level.date, level.state, level.note)));
  }
}

std::vector<std::wstring> MainNameLines(const std::vector<CodeEntry>& names) {
  std::vector<std::wstring> lines;
  for (const auto& entry : names)
    lines.push_back(std::to_wstring(entry.code) + L",," + entry.name + L",");
  return lines;
}

// A file that is not built shows nothing, whatever is below.
void Hold(ShadowFileSystem& fs, const std::wstring& path,
          const std::optional<std::vector<std::wstring>>& lines) {
  if (!lines) return fs.HoldNothing(path);
  std::string bytes;
  for (const auto& line : *lines) {
    AppendCp932(line, bytes);
    bytes += "\r\n";
  }
  fs.HoldFile(path, std::move(bytes));
}

}  // namespace

ImportedSource BuildSourceFiles(const BoringFile& file, const SoilCodeTables& built_in,
                                const std::wstring& xml_name) {
  ImportedSource source;
  ImportFindings import(xml_name, source.findings);
  if (!file.decoded.declaration_agrees) {
    import.Tell(Severity::kInfo, 1,
                XmlEncodingFinding(file.decoded.declared, EncodingName(file.decoded.read)));
  }
  const BoringXml& boring = file.boring;
  SoilNameReader names(built_in);
  std::vector<std::wstring> d10a, d10b;
  for (const auto& fields : LayerRecords(boring, names, import)) {
    d10a.push_back(Record(fields));
    d10b.insert(d10b.end(), fields.begin(), fields.end());
  }
  source.files.d10a = Built(std::move(d10a));
  source.files.d10b = Built(std::move(d10b));
  source.files.n5 = Built(TestLines(boring, import));
  source.files.n12 = Built(NoteLines(boring, import));
  source.files.titl2 = Built(PositionLines(boring.position, import));
  if (source.files.titl2) TellDatum(boring.position, import);
  source.files.g10a = Built(MainNameLines(names.new_names()));
  TellTitleLeftOut(boring, import);
  for (const auto& kind : boring.not_carried) {
    import.Tell(Severity::kInfo, kind.first_line,
                AtElement(kind.first_place, kind.count > 1) + NotCarriedFinding(kind.name, kind.count));
  }
  source.title = boring.title;
  const BoringPosition& at = boring.position;
  source.position = {{at.latitude_degrees, at.latitude_minutes, at.latitude_seconds, at.longitude_degrees,
                       at.longitude_minutes, at.longitude_seconds},
                      at.datum};
  return source;
}

void HoldSourceFiles(ShadowFileSystem& fs, const std::wstring& folder, const SourceFiles& files) {
  fs.HoldFolder(folder);
  const std::wstring in = folder + L"\\";
  Hold(fs, in + L"D10A.TXT", files.d10a);
  Hold(fs, in + L"D10B.TXT", files.d10b);
  Hold(fs, in + L"N5.TXT", files.n5);
  Hold(fs, in + L"N12.TXT", files.n12);
  Hold(fs, in + L"TITL2.TXT", files.titl2);
  const std::wstring base = SourceBaseFolder(in);
  Hold(fs, base + L"G10A.TXT", files.g10a);
  fs.HoldNothing(base + L"D12A.TXT");
}

}  // namespace mobu
