#pragma once
// The validation's overbooking rule: the availability rules' VERIF_MULTI_SURBOOK, its messages
// kept for the card to show once the validation's change is written.

#include <string>

#include "reservation/availability/availability_rules.h"
#include "reservation/card/validation.h"

namespace reservation::card {

class AvailabilityOverbooking : public OverbookingRule {
 public:
  bool allows(data::Tables& t, DayNumber searchStart, DayNumber end, uint32_t room, uint32_t resa,
              std::string& refusal) override {
    struct Kept : availability::AvailabilityHost {
      std::string text;
      void warn(std::string_view w) override {
        text += text.empty() ? std::string(w) : "\n" + std::string(w);
      }
    } kept;
    const bool allowed = availability::VERIF_MULTI_SURBOOK(t, kept, searchStart, end, room, resa) == 1;
    refusal = kept.text;
    return allowed;
  }
};

}  // namespace reservation::card
