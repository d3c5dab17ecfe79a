#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class DataGrid;

// A stock card the user gave a quantity, with the card's values the document needs.
struct SecilenStok {
    QString STOKKOD, BIRIM, SGRUP1, OK1, OK2, CINSI;
    double TMIKTAR = 0;
};

// "Ürün Seçim Ekranı": quantities typed against a grouped list of all stock cards, handed
// to a document in one step. The quantities live in the picker (a memory set keyed by the
// stock code); the database gets no table of it.
class TfTeklifStokSecim : public QDialog {
    Q_OBJECT
public:
    explicit TfTeklifStokSecim(QWidget* parent = nullptr);
    ~TfTeklifStokSecim() override;

    // The document form it is opened for (set by the caller before showing).
    QWidget* BelgeFormu = nullptr;
    // The name of the picker's quantity set, unique among the pickers open.
    QString CalismaTablosu;
    // The select list of the stock columns from the list layout.
    QString ListeAlanlari;
    // The list layout: "L_STOKSIPARIS" for an order, "L_STOKTEKLIF" for a quotation.
    QString ListeKodu;

    DataSet miktarlar; // TSTOKKOD, TMIKTAR
    QueryDataSet stok; // the stock list
    DataGrid* cxGrid1;
    QLineEdit* edtAra;
    QLabel* lblKayitSayisi;
    QPushButton *btnAktar, *btnGruplariAc, *btnGruplariKapat, *btnListeDizayni, *btnCikis;

    void FormShow();
    // Shows the picker modally through the dialog host; its result.
    int Goster();
    // Empties the quantity set of that name (the picker's own).
    void TmpDelete(const QString& Tablo);
    // A typed quantity for a stock code: its one row of the set, the list row in place.
    void MiktarYaz(const QString& StokKod, double Miktar);
    double Miktar(const QString& StokKod) const;
    // The codes with a quantity, with their cards' values, by group, codes and code.
    QList<SecilenStok> Secilenler() const;
    void edtAraChange(const QString& Text);
    void btnListeDizayniClick();
    void StokBilgi1Click();
    void GruplariAc(bool Ac);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool miktarDuzenle(const QString& ilkMetin); // false where the row is no card (a group row)
    QLineEdit* m_duzenleyici = nullptr;
    int m_no = 0;
};

// The picker while it is shown (tests answer it through the dialog host).
extern TfTeklifStokSecim* fTeklifStokSecim;

} // namespace vx
