#pragma once
// The four repair tools of the settings window's "Outils" tab, over the stays and their charge
// lines. Each stay a tool changes is its own short framed change: the stay (and its lines) read
// again inside it, only the fields the tool owns set, written back; a stay another station
// changed meanwhile is judged on what it holds now. The tools read the settings record as
// stored (HOTEL2), never a window's unsaved copy. Each answers how many stays it changed and
// how many it passed over.
//
// The tables the tools use are opened by the caller: RESA, PRESTATIONS, PRE_REGL, TYPE_CHAMBRE,
// FACTURES (the invoice file, for the two period tools) and HOTEL2 (the date tool).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
}

namespace settings {

// A stay lies in the period when its arrival and its departure both lie in it, ends included.
struct ToolPeriod {
  platform::core::DayNumber from = 0, to = 0;
  bool holds(platform::core::DayNumber arrival, platform::core::DayNumber departure) const {
    return from != 0 && from <= to && from <= arrival && arrival <= to && from <= departure && departure <= to;
  }
};

struct ToolReport {
  long changed = 0;     // stays written
  long passedOver = 0;  // stays the tool looked at and left as they are
  long failed = 0;      // stays whose change could not be written (left as they were)
  std::string error;    // the first failure, in French; empty when none
  bool stopped = false; // the tool could not start (a table it needs is not open)
};

// Called as the tool goes: stays looked at so far, and how many it will look at.
using ToolProgress = std::function<void(long long done, long long total)>;

// "Annuler les transferts en gestion des séjours.": the billed (3), transferred stays of the
// period whose invoice (the stay's reference, or the reference followed by "E") is no longer in
// the invoice file become untransferred, with their amounts due, received and balance counted
// again from their charge lines and payments. In-house, cancelled and still invoiced stays are
// passed over.
ToolReport cancelTransfers(data::Tables& t, ToolPeriod period, const ToolProgress& progress = {});

// "Supprime le n° de facture des séjours.": the invoice reference of the untransferred stays of
// the period whose reference is in no invoice is blanked; the others are passed over.
ToolReport clearInvoiceReferences(data::Tables& t, ToolPeriod period, const ToolProgress& progress = {});

// "Réafecte les préstations au bonnes dates pour chaque séjour.": every stay's charge lines dated
// on or after the departure are dated on it; the stored tourist-tax article's lines lose their
// type; the room type's billing article's lines are dated on the arrival. "T" lines and
// transferred stays are left alone.
ToolReport redateCharges(data::Tables& t, const ToolProgress& progress = {});

// "Recalcul des couverts": the covers of every dated ticket line (ticket date and time both set)
// become its stay's adults. Lines of a stay that cannot be found are left as they are.
ToolReport recountCovers(data::Tables& t, const ToolProgress& progress = {});

// The message a tool ends with.
std::string toolMessage(const ToolReport& r, bool withExclamation);

}  // namespace settings
