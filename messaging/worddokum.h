#pragma once
#include "core/worddocument.h"

#include <QVariant>

namespace vx {

class DataSet;
class DocxDocument;

// "Word Dökümü": the document chooser names the document and picks its Word template; a copy
// of the template is filled from the calling form's datasets (bookmarks, detail tables),
// saved, registered, then shown, mailed or faxed. The arguments are those of WordDokumAlSeam
// (core/worddocument.h), which the mail subsystem installs with it.
void WordDokumAl(DataSet* MasterData, DataSet* DetayData, DataSet* CariData, const QString& KeyField,
                 const QString& CariKod, const QString& BelgeAdi, const QVariant& BelgeNo, double ProjeNo, QWidget* Sahip,
                 const NamedDataSetList* EkKap, const QString& PKodu, bool TeklifMalzeme, const QString& MailAdres);

// What a template is filled from: the datasets by name (the form's first, then the extra
// ones; letter case aside), the detail dataset whose STOKKOD picks a line's picture, the
// names that are no dataset, and the parameters the filling reads.
struct WordFillInput {
    NamedDataSetList dataSets;
    QStringList otherNames; // components of the form that are no dataset
    DataSet* detail = nullptr;
    bool richFormats = false; // TEKSTOKACIKFRMT "E"
    QString rowPrefix;        // TEKDETSATIR
};

// Fills the document's bookmarks (from the last to the first; every bookmark is removed) and
// its detail tables. A placeholder naming a component that is no dataset raises an error.
void fillWordTemplate(DocxDocument& doc, const WordFillInput& in);

} // namespace vx
