/*
 * Moves values between record buffers of different layouts, and drives a table through a
 * range-for. Copying by name pairs the fields and leaves each conversion to copyValue, which goes
 * through text, raw bytes or Decimal depending on the two types. A walk keeps no position of its
 * own: its iterator holds the table and a direction, so other reads of that table inside the loop
 * move the walk as well.
 */
#include "platform/tables/buffers.h"

#include <cstring>
#include <string>

namespace platform::tables {
namespace {

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// Texts answer 0 because copyValue has dealt with them before it asks for a size.
size_t memberSize(const FieldDesc& f) {
  switch (f.type) {
    case FieldType::Byte: return 1;
    case FieldType::UShort: return 2;
    case FieldType::Decimal: return 8;
    case FieldType::String:
    case FieldType::Memo: return 0;
    default: return 4;
  }
}

}  // namespace

void copyValue(const void* src, const FieldDesc& from, void* dst, const FieldDesc& to) {
  if (isText(to.type)) {
    if (isText(from.type)) access::setText(dst, to, access::getText(src, from));
    else if (from.type == FieldType::Decimal)
      access::setText(dst, to, access::getDecimal(src, from).toString(from.places));
    else access::setText(dst, to, std::to_string(access::getInteger(src, from)));
    return;
  }
  // Raw bytes are copied only when both sides have the same range. Decimals that differ in bytes
  // or places go through setDecimal, which rescales and caps them.
  if (from.type == to.type &&
      (to.type != FieldType::Decimal || (from.bytes == to.bytes && from.places == to.places))) {
    std::memcpy(static_cast<char*>(dst) + to.memberOffset, static_cast<const char*>(src) + from.memberOffset,
                memberSize(to));
    return;
  }
  access::setDecimal(dst, to, access::getDecimal(src, from));
}

int copyByName(const RecordLayout& srcLayout, const void* src, const RecordLayout& dstLayout, void* dst) {
  int n = 0;
  // Going through the target's fields means each is written at most once.
  for (const auto& f : dstLayout.fields) {
    int i = srcLayout.fieldIndex(f.name);
    if (i < 0) continue;
    copyValue(src, srcLayout.fields[static_cast<size_t>(i)], dst, f);
    ++n;
  }
  return n;
}

int copyByName(const Table& from, Table& to) {
  return copyByName(from.layout(), from.buffer(), to.layout(), to.buffer());
}

Walk::Walk(Table& t, int key, From from, Direction dir) : t_(t), key_(key), from_(from), dir_(dir) {}

// Positions the table and already reads the first record, so a second call reads again. A failed
// step gives the null iterator, which equals end(). Current skips the positioning and goes on from
// where the table stands.
Walk::iterator Walk::begin() {
  bool ok = true;
  if (from_ == Start) ok = dir_ == Forward ? t_.setStart(key_) : t_.setEnd(key_);
  else if (from_ == BufferValue) ok = t_.set(key_);
  if (ok) ok = dir_ == Forward ? t_.next() : t_.previous();
  return iterator(ok ? &t_ : nullptr, dir_);
}

Walk::iterator& Walk::iterator::operator++() {
  bool ok = dir_ == Forward ? t_->next() : t_->previous();
  if (!ok) t_ = nullptr;
  return *this;
}

}  // namespace platform::tables
