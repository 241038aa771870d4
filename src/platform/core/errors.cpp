#include "platform/core/errors.h"

namespace platform::core {
namespace {
struct ThreadError {
  Err code = Err::None;
  std::string detail;
  std::string file;
};
thread_local ThreadError tError;
}  // namespace

Err errorCode() { return tError.code; }
int errorNumber() { return static_cast<int>(tError.code); }
const std::string& errorFile() { return tError.file; }
const std::string& errorDetail() { return tError.detail; }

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

std::string errorText() {
  std::string t(standardText(tError.code));
  if (!tError.detail.empty()) t += " (" + tError.detail + ")";
  return t;
}

void setError(Err e, std::string_view detail, std::string_view file) {
  tError.code = e;
  tError.detail.assign(detail);
  tError.file.assign(file);
}

}  // namespace platform::core
