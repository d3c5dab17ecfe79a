#pragma once
#include "core/dataset/dataset.h"

#include "framework/reportform.h"

class QAction;
class QMenu;
class QStatusBar;
class QToolButton;

namespace vx {

class Database;
class DataGrid;

// A form that takes over one open customer-order line (the work order).
class SiparisSatiriAlici {
public:
    virtual ~SiparisSatiriAlici() = default;
    // The line's SIPHNO, item, unit and customer; the quantity still to deliver.
    virtual void siparisSatiriAktar(double SIPHNO, const QString& STOKKOD, const QString& BIRIM, const QString& KODU,
                                    double MIKTAR) = 0;
};

inline constexpr auto kSiparisUretimListe = "L_SIPH2URET";

// The fields of the tracking list, in order.
void siparisUretimListesiKur(DataSet& d);
// Fills the list with the customer-order lines ("Alınan"), open ones only unless closed
// lines are included: the line, its item and customer, the order header's text and
// number, its first work order and the earliest date of its finished ones, the delivered
// and produced quantities (from three grouped reads of the movements, whatever the number
// of lines), sorted by SIPHNO.
void siparisUretimListesiDoldur(Database& db, DataSet& d, bool kapalilarDahil);
// The balance per depot of one line's own movements, depots at 0 left out.
struct DepoUretimi {
    QString DEPOKOD, DEPOADI;
    double URETMIK = 0;
};
QList<DepoUretimi> siparisDepoDagilimi(Database& db, double SIPHNO, const QString& STOKKOD);

// "Sipariş/Üretim Takibi": a view from the menu, a picker from the work order.
class Tfsiph2uret : public ReportDialog {
    Q_OBJECT
public:
    Tfsiph2uret(bool secimModu, QWidget* sahip, QWidget* parent = nullptr);
    ~Tfsiph2uret() override;

    QToolButton *tbListe, *tbAktar, *tbKapali, *tbCikis;
    DataGrid *cxGrid1, *cxGrid2; // the list, the depot breakdown
    QStatusBar* StatusBar1;
    QMenu* ppMenu;
    QAction *Sec1, *SiparisFisi1;
    DataSet liste, depolar;

    void FormShow();
    void SiparisListele();
    void SiparisSec();
    void KapaliClick();
    void SiparisListeClick();
    void SiparisFisiClick();
    void AktarClick();
    void depoDagilimiGoster();
    bool secimModu() const { return m_secim; }
    bool kapalilarDahil() const { return m_kapalilar; }

private:
    bool m_secim;
    bool m_kapalilar = false;
    bool m_dolduruluyor = false;
    QWidget* m_sahip;
};

// Shows the window modally and frees it; the value in the middle is not read.
int siph2uretAc(bool SecimModu, double Deger, QWidget* Sahip);

// The window while it is shown (tests answer it through the dialog host).
extern Tfsiph2uret* fsiph2uret;

} // namespace vx
