#pragma once
#include "framework/form1.h"
#include "framework/openform.h"

#include <QPair>
#include <QTimer>
#include <QString>

#include <functional>

namespace vx {

class Database;
class TableDataSet;

// Change lock of the shared code lists (OKOD codes, districts, cities):
// parameter OKODCHNGE "H" refuses with its message and a silent abort; any
// other value allows.
void sharedCodeLock();
// "a;b" split at the first ";" (the second part empty without one).
QPair<QString, QString> splitPair(const QString& text);
// The connection of the code forms that were given none.
Database& codeFormDb();

// What a code form keeps for a new record a lookup edit asked for: the key
// field handed back and who receives it.
struct KodDonusu {
    virtual ~KodDonusu() = default;
    QString DonusAlani;                            // the key field handed back
    std::function<void(const QString&)> KodDondur; // receives the saved code
};

// The code form over either base: the single-table form or the card form, set
// up from its declaration.
template <class Base> class KodFormu : public Base, public KodDonusu {
public:
    KodFormu(QWidget* parent, const FormDeclaration& declaration) : Base(parent)
    {
        this->takeDeclaration(declaration);
        DonusAlani = declaration.returnField;
    }

protected:
    // The shared code lists' change lock guards the save and the delete.
    bool sharedCodes = false;

    Database& codeDb() { return this->Baglanti ? *this->Baglanti : codeFormDb(); }
    void dSetBeforePost() override
    {
        Base::dSetBeforePost();
        if (sharedCodes) sharedCodeLock();
    }
    void dSetBeforeDelete() override
    {
        Base::dSetBeforeDelete();
        if (sharedCodes) sharedCodeLock();
    }
    // After the save: the saved key goes back once to whoever asked for the new
    // record.
    void dSetAfterPost() override
    {
        const QString kod = DonusAlani.isEmpty() ? QString() : this->master().FieldByName(DonusAlani).asString();
        Base::dSetAfterPost();
        if (KodDondur && !kod.isEmpty()) {
            auto back = std::move(KodDondur);
            KodDondur = nullptr;
            back(kod);
            // Its work done, the form goes once the save is over; the asking form comes back.
            QTimer::singleShot(0, this, [this] {
                if (this->master().State() == DataSetState::Browse) this->close();
            });
        }
    }
};

// The thin single-table code form.
class TfKodTablosu : public KodFormu<TfBaseFormDBM> {
    Q_OBJECT
public:
    using KodFormu::KodFormu;
};

// The code card: the entry page edits a live table the descendant places on the
// form.
class TfKodKarti : public KodFormu<TForm1> {
    Q_OBJECT
public:
    using KodFormu::KodFormu;

protected:
    // The table of the card on the form's connection with its dictionary fields.
    void kartTablosuHazirla(TableDataSet& table);
};

} // namespace vx
