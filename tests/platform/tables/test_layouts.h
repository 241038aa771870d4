#pragma once
// Small layouts for the table tests (and the helper process that shares their files).

#include <string>

#include "platform/tables/declaration.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"

namespace tabletest {

// ITEM: one of each field type and keys of every kind.
#define TEST_ITEM_FIELDS(F)   \
  F(NUM, HF_LONG)             \
  F(CODE, HF_STRING(10))      \
  F(NAME, HF_STRING(30))      \
  F(AMOUNT, HF_DECIMAL(5, 2)) \
  F(DAY, HF_DATE)             \
  F(FLAG, HF_BYTE)            \
  F(COUNT, HF_USHORT)         \
  F(TOTAL, HF_ULONG)          \
  F(AT, HF_TIME)              \
  F(NOTE, HF_MEMO(200))
HOTEL_DECLARE_RECORD(ItemRecord, TEST_ITEM_FIELDS)

// The keys of ITEM, by index.
enum ItemKey { kNum = 0, kCode, kDayDesc, kFlag, kCodeNum, kTotal };

// PARENT and its children in two other files, linked by the parent's number.
#define TEST_PARENT_FIELDS(F) \
  F(NUM, HF_ULONG)            \
  F(NAME, HF_STRING(20))
HOTEL_DECLARE_RECORD(ParentRecord, TEST_PARENT_FIELDS)

#define TEST_CHILD_FIELDS(F) \
  F(NUM_PARENT, HF_LONG)     \
  F(LINE, HF_LONG)           \
  F(TEXT, HF_STRING(20))
HOTEL_DECLARE_RECORD(ChildRecord, TEST_CHILD_FIELDS)

// The same table in two layouts: OLDV (layout 1) and its later form (layout 2).
#define TEST_V1_FIELDS(F)    \
  F(NUM, HF_LONG)            \
  F(NAME, HF_STRING(20))     \
  F(PRICE, HF_DECIMAL(5, 2)) \
  F(GONE, HF_STRING(5))      \
  F(QTY, HF_STRING(6))
HOTEL_DECLARE_RECORD(V1Record, TEST_V1_FIELDS)

#define TEST_V2_FIELDS(F)    \
  F(num, HF_LONG)            \
  F(NAME, HF_STRING(8))      \
  F(PRICE, HF_DECIMAL(6, 1)) \
  F(QTY, HF_LONG)            \
  F(ADDED, HF_STRING(10))    \
  F(MEMO, HF_MEMO(100))
HOTEL_DECLARE_RECORD(V2Record, TEST_V2_FIELDS)

// SETTINGS: one encrypted record with memos, no key.
#define TEST_SETTINGS_FIELDS(F) \
  F(NAME, HF_STRING(40))        \
  F(COUNTER, HF_LONG)           \
  F(TEMPLATE, HF_MEMO(3000))
HOTEL_DECLARE_RECORD(SettingsRecord, TEST_SETTINGS_FIELDS)

// CARD: a clear table with one secret field.
#define TEST_CARD_FIELDS(F) \
  F(NUM, HF_LONG)           \
  F(HOLDER, HF_STRING(30))  \
  F(CARD, HF_STRING(20))
HOTEL_DECLARE_RECORD(CardRecord, TEST_CARD_FIELDS)

extern const platform::tables::TableDecl kItem;
extern const platform::tables::TableDecl kItem2;  // alias of ITEM
extern const platform::tables::TableDecl kParent;
extern const platform::tables::TableDecl kChildA;
extern const platform::tables::TableDecl kChildB;
extern const platform::tables::TableDecl kV1;
extern const platform::tables::TableDecl kV2;
extern const platform::tables::TableDecl kSettings;
extern const platform::tables::TableDecl kSettingsClear;  // the same table before it was encrypted
extern const platform::tables::TableDecl kCard;

using Item = platform::tables::TableOf<ItemRecord>;
using Parent = platform::tables::TableOf<ParentRecord>;
using Child = platform::tables::TableOf<ChildRecord>;

// A registry on a folder, with the cheap key derivation of tests.
platform::tables::FileRegistryOptions testOptions(const std::string& folder);

}  // namespace tabletest
