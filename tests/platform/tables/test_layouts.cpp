/*
 * Defines the test records with their keys, and the table declarations that the tests and the
 * helper process open through a registry. A declaration ties a table name to a record layout, a
 * layout number and a file name, so several can share one layout or one file. Both processes take
 * their registry options from testOptions, which gives them the same settings on a shared folder.
 */
#include "test_layouts.h"

using namespace platform::tables;

namespace tabletest {

// A key's place in this list is the index that ItemKey names, so the two must keep the same order:
// kCodeNum is 4, KeyCODE_NUM. A leading minus sorts that component descending: with "-DAY",
// "NAME", (30, a) comes before (30, y), then (20, z).
HOTEL_DEFINE_RECORD(ItemRecord, TEST_ITEM_FIELDS,
                    {{"KeyNUM", {"NUM"}, kKeyStandard},
                     {"KeyCODE", {"CODE"}, kKeyStandard | kKeyDuplicates},
                     {"KeyDAY_DESC", {"-DAY", "NAME"}, kKeyStandard | kKeyDuplicates},
                     {"KeyFLAG", {"FLAG"}, kKeyStandard | kKeyDuplicates | kKeyExcludeEmpty},
                     {"KeyCODE_NUM", {"CODE", "-NUM"}, kKeyStandard},
                     {"KeyTOTAL", {"TOTAL"}, kKeyStandard | kKeyDuplicates}})

HOTEL_DEFINE_RECORD(ParentRecord, TEST_PARENT_FIELDS, {{"KeyNUM", {"NUM"}, kKeyStandard}})

HOTEL_DEFINE_RECORD(ChildRecord, TEST_CHILD_FIELDS,
                    {{"KeyPARENT", {"NUM_PARENT", "LINE"}, kKeyStandard},
                     {"KeyTEXT", {"TEXT"}, kKeyStandard | kKeyDuplicates | kKeyExcludeEmpty}})

HOTEL_DEFINE_RECORD(V1Record, TEST_V1_FIELDS,
                    {{"KeyNUM", {"NUM"}, kKeyStandard | kKeyDuplicates},
                     {"KeyNAME", {"NAME"}, kKeyStandard | kKeyDuplicates}})

HOTEL_DEFINE_RECORD(V2Record, TEST_V2_FIELDS,
                    {{"KeyNUM", {"NUM"}, kKeyStandard},
                     {"KeyQTY", {"-QTY", "NUM"}, kKeyStandard | kKeyDuplicates}})

HOTEL_DEFINE_RECORD(SettingsRecord, TEST_SETTINGS_FIELDS, {})

HOTEL_DEFINE_RECORD(CardRecord, TEST_CARD_FIELDS, {{"KeyNUM", {"NUM"}, kKeyStandard}},
                    {{"CARD", Holds::Value, true}})

const TableDecl kItem{"ITEM", "ITM", &ItemRecord::layout, 3, Folder::Travail, "ITEM.tps"};
// Same layout and file as kItem; the last value names the primary declaration. Errors still carry
// ITEM2.
const TableDecl kItem2{"ITEM2", "IT2", &ItemRecord::layout, 3, Folder::Travail, "ITEM.tps", "ITEM"};
const TableDecl kParent{"PARENT", "PAR", &ParentRecord::layout, 1, Folder::Travail, "PARENT.tps"};
const TableDecl kChildA{"CHILDA", "CHA", &ChildRecord::layout, 1, Folder::Travail, "CHILDA.tps"};
const TableDecl kChildB{"CHILDB", "CHB", &ChildRecord::layout, 1, Folder::Travail, "CHILDB.tps"};
// Name, prefix and file match kV2, so both layouts meet on one OLDV.tps.
const TableDecl kV1{"OLDV", "OLD", &V1Record::layout, 1, Folder::Travail, "OLDV.tps"};
const TableDecl kV2{"OLDV", "OLD", &V2Record::layout, 2, Folder::Travail, "OLDV.tps"};
const TableDecl kSettings{
    "SETTINGS", "SET", &SettingsRecord::layout, 28, Folder::Travail, "SETTINGS.tps", nullptr, true, true};
// Keeps layout number 28 like kSettings, so only the trailing arguments differ.
const TableDecl kSettingsClear{"SETTINGS", "SET",           &SettingsRecord::layout,
                               28,         Folder::Travail, "SETTINGS.tps"};
const TableDecl kCard{"CARD", "CRD", &CardRecord::layout, 1, Folder::Travail, "CARD.tps"};

FileRegistryOptions testOptions(const std::string& folder) {
  FileRegistryOptions o;
  o.baseFolder = folder;
  o.kdfCost = 0;
  o.busyTimeoutMs = 2000;
  return o;
}

}  // namespace tabletest
