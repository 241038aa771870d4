/*
 * Keeps one error record per thread and turns it into French text for the user. setError()
 * replaces the code, detail and file together, and the accessors read them back until the next
 * setError() on the same thread. errorText() builds its sentence from standardText() and the
 * stored detail, and withErrorText() hangs that sentence under a caller's message.
 * systemErrorText() stands apart: it translates the errno value it is given and touches no shared
 * state.
 */
#include "platform/core/errors.h"

#include <cerrno>

namespace platform::core {
namespace {
struct ThreadError {
  Err code = Err::None;
  std::string detail;
  std::string file;
};
// Starts as None with empty strings in each thread. errorFile() and errorDetail() return
// references into it, so a caller that needs the text beyond the next setError() must copy it.
thread_local ThreadError tError;
}  // namespace

Err errorCode() { return tError.code; }
int errorNumber() { return static_cast<int>(tError.code); }
const std::string& errorFile() { return tError.file; }
const std::string& errorDetail() { return tError.detail; }

// There is no default label, so a compiler can warn when a new Err value has no case here. A
// number outside the enumerators falls through to the last return.
std::string_view standardText(Err e) {
  switch (e) {
    case Err::None: return "Pas d'erreur";
    case Err::FileNotFound: return "Fichier introuvable";
    case Err::PathNotFound: return "Chemin introuvable";
    case Err::AccessDenied: return "Accès refusé";
    case Err::FileLocked: return "Fichier verrouillé par un autre poste";
    case Err::RecordNotAvailable: return "Enregistrement non disponible";
    case Err::RecordNotFound: return "Enregistrement introuvable";
    case Err::FileNotOpen: return "Fichier non ouvert";
    case Err::DuplicateKey: return "Création d'un doublon de clé";
    case Err::InvalidRecord: return "Valeur invalide pour le champ";
    case Err::BadFile: return "Fichier invalide ou endommagé";
    case Err::NewerLayout: return "Fichier d'une version plus récente";
    case Err::ConversionFailed: return "Conversion du fichier impossible";
    case Err::WrongPassword: return "Mot de passe du fichier incorrect";
    case Err::Busy: return "Fichier occupé par un autre poste";
    case Err::RecordChanged: return "Enregistrement modifié par un autre poste";
    case Err::TransactionFailed: return "Transaction annulée";
    case Err::BadArgument: return "Paramètre invalide";
  }
  return "Erreur inconnue";
}

// RecordNotFound with the detail "cle 12" gives "Enregistrement introuvable (cle 12)"; the file
// name is not part of the text.
std::string errorText() {
  std::string t(standardText(tError.code));
  if (!tError.detail.empty()) t += " (" + tError.detail + ")";
  return t;
}

std::string withErrorText(std::string_view message) { return std::string(message) + "|" + errorText(); }

// Omitted arguments arrive as empty views, so the detail and file of an earlier failure are wiped;
// clearError() relies on this.
void setError(Err e, std::string_view detail, std::string_view file) {
  tError.code = e;
  tError.detail.assign(detail);
  tError.file.assign(file);
}

std::string systemErrorText(int errnum) {
  switch (errnum) {
    case 0: return "aucune erreur";
    case EPERM: return "opération non permise";
    case ENOENT: return "fichier ou dossier introuvable";
    case EINTR: return "appel interrompu";
    case EIO: return "erreur d'entrée-sortie";
    case E2BIG: return "liste d'arguments trop longue";
    case ENOEXEC: return "ce fichier n'est pas un programme exécutable";
    case EBADF: return "descripteur de fichier invalide";
    case EAGAIN: return "ressource momentanément indisponible";
    case ENOMEM: return "mémoire insuffisante";
    case EACCES: return "permission refusée";
    case EBUSY: return "ressource occupée";
    case EEXIST: return "le fichier existe déjà";
    case ENOTDIR: return "ce n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case EINVAL: return "paramètre invalide";
    case ENFILE:
    case EMFILE: return "trop de fichiers ouverts";
    case ETXTBSY: return "fichier programme occupé";
    case EFBIG: return "fichier trop grand";
    case ENOSPC: return "plus de place sur le disque";
    case EROFS: return "système de fichiers en lecture seule";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case ENOLCK: return "verrous non disponibles";
    // On Linux ENOTSUP has the same value as EOPNOTSUPP, so it lands here too and could not be a
    // case of its own.
    case ENOSYS:
    case EOPNOTSUPP: return "opération non prise en charge";
    case ELOOP: return "trop de liens symboliques";
    case EDEADLK: return "interblocage évité";
    case ESTALE: return "fichier réseau périmé";
    // The number is kept so that an unlisted error can still be identified.
    default: return "erreur système " + std::to_string(errnum);
  }
}

}  // namespace platform::core
