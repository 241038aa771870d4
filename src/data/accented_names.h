#pragma once
// Stored field names that a C++ member cannot spell. The payment layouts name their reference
// field "RÉFÉRENCE"; its member is REFERENCE. DATA_DEFINE_RECORD_ACCENTED defines a layout like
// HOTEL_DEFINE_RECORD and gives such fields their stored name.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/tables/declaration.h"

namespace data {

// Renames the fields whose member stands for an accented stored name.
void restoreAccentedNames(std::vector<platform::tables::FieldDesc>& fields);

}  // namespace data

#define DATA_FIELD_DESC_(name, type) \
  ::platform::tables::describe<type>(#name, offsetof(DataRecordBeingDefined_, name)),

#define DATA_DEFINE_RECORD_ACCENTED(Name, FIELDS, KEYS, ...)                                                \
  const ::platform::tables::RecordLayout& Name::layout() {                                                  \
    using DataRecordBeingDefined_ = Name;                                                                   \
    static const ::platform::tables::RecordLayout kLayout = [] {                                            \
      std::vector<::platform::tables::FieldDesc> fields{FIELDS(DATA_FIELD_DESC_)};                          \
      ::data::restoreAccentedNames(fields);                                                                 \
      return ::platform::tables::RecordLayout::build(std::move(fields), sizeof(Name), KEYS, ##__VA_ARGS__); \
    }();                                                                                                    \
    return kLayout;                                                                                         \
  }
