#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vx {

// "Mali Tablo Listesi": the statement templates of one kind.
class TfmhMalitabloListesi : public QDialog {
    Q_OBJECT
public:
    explicit TfmhMalitabloListesi(QWidget* parent = nullptr);
    QString FisTuru;
    QTableWidget* cxGrid1;
    QToolButton *btnDuzenle, *btnEkle, *btnKopyala, *btnIptal, *btnCikis;

    // The kind's templates; the standard ones are created when there are none.
    void sorguac();
    double currentFisno() const;
    void RaporDuzenle();
    void RaporEkle();
    void RaporKopyala();
    void RaporIptal();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStringList m_fields;
    bool m_shown = false;
};

// The template editor: header texts, the lines of each side and the footnote.
class TfmhMaliTablo : public QDialog {
    Q_OBJECT
public:
    explicit TfmhMaliTablo(QWidget* parent = nullptr);
    QString FisTuru;
    double FisNo = 0;
    QLineEdit *RaporAdi, *Aciklama;
    QGroupBox *kutuAktif, *kutuPasif;
    QTabWidget* sayfalar;
    QWidget *sayfaAktif, *sayfaPasif, *sayfaDipnot;
    QTableWidget *aktifler, *pasifler;
    QPlainTextEdit* Dipnot;
    QToolButton *btnVazgec, *btnKaydet, *btnCikis, *btnSatirEkle, *btnSatirSil;

    // Fits the pages and captions to the kind.
    void turaUyarla();
    void Yukle();
    void Kaydet();
    void SatirEkle();
    void SatirSil();
    void Cikis();
    // The grid of the lines page shown, or null on the footnote page.
    QTableWidget* gosterilenSatirlar() const;
    // Appends a line with the new-line defaults at row `at` (-1: at the end).
    static void yeniSatir(QTableWidget* grid, int at);
    // Whether a side's grid takes keys: once it has a line to edit or its data changed.
    bool duzenlenebilir(const QTableWidget* grid) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void duzenlemeAc(QTableWidget* grid, bool acik);
    bool m_yukleniyor = false;
    bool m_aktifAcik = false, m_pasifAcik = false;
};

// Shows the template list of the kind modally.
void mhMalitabloListesiAc(const QString& Tur);
// Shows the editor of template FisNo modally.
void mhMaliTabloAc(const QString& Tur, TfmhMalitabloListesi* Liste, double FisNo);
// The forms while they are shown (tests reach them through these).
TfmhMalitabloListesi* shownMalitabloListesi();
TfmhMaliTablo* shownMaliTablo();

} // namespace vx
