/*
 * Swaps plain member names for their accented stored names in a field list, in place, before the
 * layout is built.
 */
#include "data/accented_names.h"

#include <string_view>

namespace data {

void restoreAccentedNames(std::vector<platform::tables::FieldDesc>& fields) {
  struct Name {
    std::string_view member;
    const char* stored;
  };
  static constexpr Name kNames[] = {{"REFERENCE", "RÉFÉRENCE"}};
  for (auto& f : fields)
    for (const auto& n : kNames)
      if (f.name == n.member) f.name = n.stored;
}

}  // namespace data
