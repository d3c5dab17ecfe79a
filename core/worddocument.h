#pragma once
// The Word output of a record, filled by the mail subsystem from a template; forms that do
// not link it call it here. While none is installed a call does nothing.
#include "core/seam.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QWidget;

namespace vx {

class DataSet;

// The Word output of a record ("Word Dökümü"): master, detail and account datasets (the
// last two may be none), the account's key field and code, the proposed document name, the
// document number (its link in BELGE), project number, calling form (whose datasets the
// template names), further named datasets searched after the form's (may be none),
// personnel code, the quotation-materials flag and the mail address of the "Mail" way.
using NamedDataSetList = QList<std::pair<QString, DataSet*>>;
using WordDokumAlFn = void(DataSet* MasterData, DataSet* DetayData, DataSet* CariData, const QString& KeyField,
                           const QString& CariKod, const QString& BelgeAdi, const QVariant& BelgeNo, double ProjeNo,
                           QWidget* Sahip, const NamedDataSetList* EkKap, const QString& PKodu, bool TeklifMalzeme,
                           const QString& MailAdres);
Seam<WordDokumAlFn>& WordDokumAlSeam();

} // namespace vx
