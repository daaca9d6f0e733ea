// The JSON forms of the library inventory.

#include "veltrix/knowledge/library/inventory.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::library {

using findings::manufacturer_pids::hex_u16;
using findings::manufacturer_pids::hex_u16_list;

// The pointer only picks the overload and is never read, so a null one will do. The codec is a
// function-local static: built on the first call, then shared by reference for the rest of the
// program, as in the functions below.
const json::Codec& json_codec(const TableOrigin*) {
  // These words are the JSON form, and a new TableOrigin value needs a row of its own. inventory()
  // picks Bundled for a folder equal to shipped_dir and Downloaded for any other.
  static const json::Enumeration<TableOrigin> codec(
      "TableOrigin", "Which folder a file lies in.",
      {
          {TableOrigin::Bundled, "bundled", "The folder that ships inside the application."},
          {TableOrigin::Downloaded, "downloaded",
           "The user folder, where the library's updates are installed."},
      });
  return codec;
}

// One table as tables_of fills it. overridden is a list because mark_overridden works PID by PID:
// a table with PIDs 1 and 2, followed by one of the same brand with PID 2, has just 2 in it.
const json::Codec& json_codec(const LoadedTable*) {
  using T = LoadedTable;
  // A defaulted() and the omit rule after it belong to the field before them. They come as a pair:
  // a key that may be left out when writing must be allowed to be missing when reading.
  static const auto record =
      json::Record<T>("LoadedTable", "One table file that read.")
          .field("file", &T::file, "The file's name.")
          .field("path", &T::path, "Its full path.")
          .field("origin", &T::origin)
          .field("manufacturer_id", &T::manufacturer_id, hex_u16(),
                 "ESTA manufacturer ID — the top 16 bits of the brand's UIDs.")
          .field("manufacturer", &T::manufacturer)
          .field("source", &T::source, "Where the table's entries came from.")
          .defaulted()
          .omit_when_none()
          .field("pids", &T::pids)
          .field("wanted", &T::wanted, hex_u16_list(),
                 "PIDs the brand's fixtures list but will not describe: the table's\n"
                 "own list of parameters to look up.")
          .defaulted()
          .omit_when_empty()
          .field("overridden", &T::overridden, hex_u16_list(),
                 "Its PIDs that a table listed after it, of the same brand, has too:\n"
                 "the later table's entries are the ones a bench uses.")
          .defaulted()
          .omit_when_empty();
  return record;
}

// One model file as profiles_of fills it. overridden is a flag here, not a list, since a later
// file with the same two IDs replaces the whole model; a file that nothing replaces leaves the key
// out.
const json::Codec& json_codec(const LoadedProfile*) {
  using T = LoadedProfile;
  static const auto record =
      json::Record<T>("LoadedProfile", "One model file that read.")
          .field("file", &T::file, "Its path below `models`, parts joined by `/`.")
          .field("path", &T::path, "Its full path.")
          .field("origin", &T::origin)
          .field("manufacturer_id", &T::manufacturer_id, hex_u16())
          .field("model_id", &T::model_id, hex_u16())
          .field("manufacturer", &T::manufacturer)
          .field("model", &T::model)
          .defaulted()
          .omit_when_none()
          .field("source", &T::source)
          .defaulted()
          .omit_when_none()
          .field("quirks", &T::quirks,
                 "Each quirk's label, in the file's order: its kind, then a blank and\n"
                 "the check it names when it names one.")
          .defaulted()
          .omit_when_empty()
          .field("overridden", &T::overridden,
                 "A model file listed after it has the same manufacturer and model\n"
                 "IDs, so that one is what a bench uses.")
          .defaulted()
          .omit_when_false();
  return record;
}

// The top-level record that inventory() returns. user_dir, tables, profiles and problems have no
// omit rule, so a reader finds them even when they are empty, while the other keys can be absent.
const json::Codec& json_codec(const Inventory*) {
  using T = Inventory;
  static const auto record =
      json::Record<T>("Inventory",
                      "What the PID library gives this bench: every table and model file in\n"
                      "the shipped and user folders, where each came from, what a later\n"
                      "file overrides, and every file or folder that could not be read.")
          .field("installed", &T::installed,
                 "The installed library's version. `None` when there is none, or\n"
                 "when it could not be found out.")
          .defaulted()
          .omit_when_none()
          .field("bundled_dir", &T::bundled_dir,
                 "The shipped folder, when one is set and exists.")
          .defaulted()
          .omit_when_none()
          .field("user_dir", &T::user_dir, "The user folder, the only one the library writes.")
          .field("tables", &T::tables)
          .field("profiles", &T::profiles)
          .field("not_for_this_bench", &T::not_for_this_bench,
                 "Files only for the simulated bench, not listed here: tables by\n"
                 "file name, model files as `models/` and their path.")
          .defaulted()
          .omit_when_empty()
          .field("problems", &T::problems,
                 "Every file or folder that could not be read, and why, in the\n"
                 "order met.");
  return record;
}

}  // namespace veltrix::knowledge::library
