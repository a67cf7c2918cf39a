/*
 * Reads the soil name lists, finds or adds the name's code, and saves them before returning it.
 */
#include "support/soil_code_finder.h"

namespace mobu {

KishituCode FindKishituCode(FileSystem& fs, const std::wstring& patdat_folder,
                            const std::wstring& name, int number) {
  KishituLists lists(fs, patdat_folder);
  KishituCode found = lists.FindCode(name, number);
  // Writes only what the lookup added, then releases the lists' lock.
  lists.Save();
  return found;
}

}  // namespace mobu
