#pragma once
#include "core/dataset/dbdataset.h"
#include "core/seam.h"
#include "finance/cekbordro.h"
#include "finance/financeshared.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QStringList>

class QAction;
class QToolButton;

namespace vx {

class Tfcek;

// The portfolio picker (mode "S", the slip's date) and the series dialog fill the lines of
// a slip; until they are installed F7, the button beside the lines and the menu entry do nothing.
Seam<void(Tfcek& Sahip, const QString& Mod, const QDateTime& Tarih)>& cekkartAcSeam();
Seam<void(Tfcek& Sahip, DataSet& Satirlar)>& cekSiraliOlusturSeam();

// "Bordro": a cheque and note slip of one kind, its cheques in the lines; saving moves the
// cheques in the portfolio and posts the slip to the account, the bank or the cash box.
class Tfcek : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit Tfcek(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QString BordroTuru;
    QStringList KilitAlanlari;
    bool YeniBordro = false;
    bool SatirYukleniyor = false;

    TableDataSet cekb;
    DataSet cekh;
    SatirKaynagi satirKaynagi{dSourceh, cekh};
    QueryDataSet kart, banka, proje;
    QToolButton* SpCekLst;
    QAction *BordroYazdir1 = nullptr, *SiracekOlustur = nullptr, *BordroDizayn1 = nullptr;
    // The slip printed and designed with its party: the account (KODU) or the bank (BKODU).
    BelgeCiktilari cariCikti, bankaCikti;

    void MasterShow() override;
    void TabSheet1Show() override;
    void qryAfterOpen() override;

    // Mode 1 the kind's status code, 2 its title; any other kind: "Çek durum problemi...".
    QString BordroTuruKodAdi(int Mod);
    void BordroHazirla();
    void CekSatirlariOku();
    void BordroToplam();
    bool CekSonrakiHareketVar(double EHREFNO, double EREFNO);

    // Lines
    void cekhNewRecord();
    void cekhBeforeInsert();
    void cekhBeforeDelete();
    void cekhAfterScroll();
    void cekhFIRCEKChange(Field& f);
    void cekhBKODUChange(Field& f);
    bool DBGrid2KeyDown(QKeyEvent* e) override;
    // Keys typed into a column: true when dropped.
    bool DBGrid2KeyPress(const QString& Alan, QKeyEvent* e);
    void DBGrid2ColExit(const QString& Alan);
    void DBGrid2EditButtonClick();
    void SpeedButton1Click() override;
    void SpCekLstClick();
    // A portfolio card as a new line, its values as the card holds them (the picker's copy).
    void addCardLine(double erefno);
    void SiracekOlusturClick();

    // The outputs of the party the kind prints with; none for a kind without one.
    BelgeCiktilari* bordroCiktisi();

    // The slip on the entry page as the save writes it.
    CekBordro bordro() const;

protected:
    void dSetNewRecord() override;   // cekbNewRecord
    void dSetBeforeEdit() override;  // cekbBeforeEdit
    void dSetAfterCancel() override; // cekbAfterCancel
    void dSetAfterDelete() override; // cekbAfterDelete
    void saveQuestions() override;
    void dSetBeforePost() override;  // cekbBeforePost
    void dSetAfterPost() override;   // cekbAfterPost
    void deleteQuestions() override;
    void dSetBeforeDelete() override; // cekbBeforeDelete
    bool FormClose() override;
    bool unsavedChanges() override;

private:
    QVariantList basliktakiDegerler() const;
    QVariantList m_yeniDegerler; // the header of a new slip as it was started
    void setHeader(const char* f, const QVariant& v);
    void toplamlariGoster(const CekBordro& b); // the slip's count, due and amounts
    void satirIzgarasiniKur();
    void paraSutunlari(bool salt);
    void gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev);
    void kilidiBirak();
    bool m_hazir = false;
    QString m_silKilidi;        // the key of the lock the delete took
    CekBordro m_yazilan;        // what the save in progress wrote
    QList<double> m_eskiKartlar; // the cards the slip held before it
};

// New-record mode with a kind (`tur`), or the list of all slips (no kind) within a bound condition.
Tfcek* cekAc(const FormOptions& o);
void declareCek();

} // namespace vx
