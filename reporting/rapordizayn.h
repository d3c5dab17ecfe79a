#pragma once
#include "core/raporyazdir.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace vx {

class Database;

// Checks the elements before they are written: one report element first, names given and
// unique, every object on a band of the layout, whole numbers where sizes go, no "|" in a
// pair and no pair list longer than its column. Answers the first fault's message, empty
// when there is none.
QString raporDizaynKontrol(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler);
// Writes the elements as the firm's own layout of the code (YRAPHAR, group "R"), replacing
// the firm's earlier one, in one transaction.
void raporDizaynYaz(Database& db, const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler);
// Drops the firm's own layout of the code: the delivered one prints again.
void raporDizaynVarsayilan(Database& db, const QString& Kod);

class RaporDizaynSayfa;

// "Rapor Dizaynı": the bands and objects of a printed layout on its page, their properties,
// moving and sizing objects with the mouse, saving as the firm's own layout or under
// another name.
class TfRaporDizayn : public QDialog {
    Q_OBJECT
public:
    TfRaporDizayn(Database& db, const QString& Kod, QWidget* parent = nullptr);

    static TfRaporDizayn* shown; // while it is up (tests reach it through this)

    QToolButton *btnBant, *btnNesne, *btnSil, *btnKaydet, *btnFarkliKaydet, *btnVarsayilan, *btnCikis;
    QTreeWidget* agac;      // the report, its bands and their objects
    QTableWidget* ozellik;  // "Özellik" / "Değer" of the selected element
    RaporDizaynSayfa* sayfa;
    QLabel* lblDurum;

    QString Kod;                   // the code being edited
    QString KaydedilenKod;         // the code last saved under; empty when nothing was saved
    QList<RaporDizaynOgesi> Ogeler;
    // Elements kept outside the database (a design file): "Kaydet" hands them here and shows
    // the reason when it answers false; "Farklı Kaydet" and "Varsayılan Dizayn" are not offered.
    using DisYazici = std::function<bool(const QList<RaporDizaynOgesi>&, QString& Hata)>;
    void disKaynakAta(const QList<RaporDizaynOgesi>& ogeler, DisYazici yazici, const QString& kaynak);
    int Secili = -1;               // the selected element
    bool Degisti = false;

    void sec(int oge);
    // A property of the selected element ("Ad", "Tip", "Ondalık" or a pair's name).
    void ozellikAta(const QString& ad, const QString& deger);
    RaporDizayni dizayn() const;
    int bantIndeksi(int oge) const; // the band an element is on (itself for a band)
    // After an edit: the tree, the properties and the page follow.
    void degisti();

    void BantEkleClick();
    void NesneEkleClick();
    void SilClick();
    // Answers whether it was written.
    bool KaydetClick();
    void FarkliKaydetClick();
    void VarsayilanClick();
    void CikisClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    Database& m_db;
    bool m_firmanin = false;
    bool m_doluyor = false;
    bool m_kapaniyor = false;
    DisYazici m_disYazici;

    void agacDoldur();
    void ozellikDoldur();
    QString yeniAd(const QString& onEk) const;
    bool yaz(const QString& kod);
    bool kapatabilir();
};

// The page of the designer: bands one under the other, their objects at their places.
class RaporDizaynSayfa : public QWidget {
    Q_OBJECT
public:
    explicit RaporDizaynSayfa(TfRaporDizayn& form);

    // Where an element lies on the page (in pixels); null when it is not drawn.
    QRect ogeAlani(int oge) const;
    QSize sizeHint() const override;
    void yenile();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TfRaporDizayn& m_form;
    QHash<int, QRect> m_alan;  // element -> its rectangle
    QPoint m_basla;
    QRect m_ilk;
    bool m_tasiyor = false, m_boyutluyor = false;
    void hesapla();
};

// Opens the designer on the code's layout modally; answers the code last saved under
// (empty when nothing was saved). A code without a layout is refused with a message.
QString raporDizaynAc(const QString& Kod, QWidget* parent);
// The designer, modally, on elements read from elsewhere (`kaynak` names it on the status
// line); "Kaydet" writes them through `yazici`. Answers whether they were written.
bool raporDizaynAcDis(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler, TfRaporDizayn::DisYazici yazici,
                      const QString& kaynak, QWidget* parent);

} // namespace vx
