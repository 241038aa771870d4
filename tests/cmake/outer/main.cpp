// A program outside the project, linked against its libraries.
#include <iostream>

#include "platform/core/decimal.h"
#include "platform/core/text.h"

int main() {
  auto d = platform::core::Decimal::parse("12.345");
  std::cout << d->rounded(2).toString(2) << " " << platform::core::leftChars("Hôtel du Lac", 5) << "\n";
  return platform::core::isValidUtf8("\xC0\xAF") ? 1 : 0;
}
