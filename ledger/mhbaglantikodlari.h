#pragma once
#include "framework/baseformdbm.h"

#include <QList>
#include <QString>

#include <optional>

namespace vx {

class Database;

// What selects the rules of a link-code set.
enum class LinkSetKind { CurrentAccount, Bank, Stock, Vat, Alone };

// A link-code set of MHENTEGRE: its code (MODULKODU), the editor's caption and screen.
// A separator of the chooser has no code.
struct LinkCodeSet {
    QString code;
    QString caption;
    QString screen;
    LinkSetKind kind = LinkSetKind::Alone;
    bool bankCodes = false; // BKODU and BKODU2 must be bank cards
    bool separator() const { return code.isEmpty(); }
};

// The sets in the chooser's order, with its separators.
const QList<LinkCodeSet>& linkCodeSets();
// The set of a code; null for a separator or an unknown code.
const LinkCodeSet* linkCodeSet(const QString& code);

// The first check a rule of the set fails before it is saved: its message and the field
// to empty (none for the code checks).
struct LinkRuleRefusal {
    QString message;
    QString clearField;
};
std::optional<LinkRuleRefusal> checkLinkRule(Database& db, const QString& set, const DataSet& rule);

// Shows a form kept on top of the others and centred: in the main window's work area, or
// on the screen without one. The form frees itself when closed.
void showKeptOnTop(QWidget* form);

// "Cari Bağlantı Kodları" and the other set editors: the rules of one set of MHENTEGRE.
// The set is the editor's for its whole life; every new rule is stamped with it.
class Tfmhbaglantikodlari : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfmhbaglantikodlari(const QString& BaglantiKodu, QWidget* parent = nullptr);

    const QString& baglantiKodu() const { return m_set; }
    void MasterShow() override;
    void btnpostClick() override;
    void sbSorguClick() override;
    void qryAfterOpen() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;

private:
    // The list holds the rules of the set alone, the set code bound.
    void restrictList();
    const QString m_set;
    QString m_clearField; // emptied once a refused save has put the record back
};

// New-record mode, a fixed condition, the list option ("1" hides it), the set code.
Tfmhbaglantikodlari* mhBaglantiKodlariAc(bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
                                         const QString& BaglantiKodu);

} // namespace vx
