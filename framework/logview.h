#pragma once
#include "framework/baseformdbm.h"

#include "core/dataset/dbdataset.h"

#include <QPointer>

#include <memory>
#include <vector>

class QSplitter;

namespace vx {

// The history of one record: the rows of a "<table>_LOG" one at a time, on the record's
// own screen design, read-only; the history row's own data on "Geçmiş Bilgisi" and, for
// documents, the matching line history below.
class TfLogViewM : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfLogViewM(QWidget* parent = nullptr);
    ~TfLogViewM() override;

    QString DetayDosyaAdi;
    bool DetayVar = false;
    QPointer<QWidget> CagiranForm;
    bool KayitGosteriliyor = false;

    QSplitter* Splitter1;
    QWidget* pnlDetay;
    DataGrid* DBGridH;
    QWidget* TabGecmis;
    QWidget *TabIndirim = nullptr, *TabSevkiyat = nullptr;
    QAction *mYerDegistir, *mKopyala;
    std::unique_ptr<QueryDataSet> dSetH; // the line history of the shown row

    void MasterShow() override;
    void TabSheet1Show() override;
    void DetayYukle();
    // The revision's LOGTIP is "R" on the quotation history.
    bool RevizyonSatiri() const;
    // "Mevcut Teklifle Yer Değiştir": the revision in place of the calling quotation form's quotation.
    void mYerDegistirClick();
    // "Kopyasını Oluştur": a new quotation from the revision, opened on the quotation form.
    void RevizyonKopyala(bool Sor);

protected:
    void dSetBeforeEdit() override;
    void AnahtarAlanlariAyarla() override;
    void EkAlanlariYap() override;

private:
    void lookupFields();
    void blankScreenFields();
    void removeMissingLabels();
    struct Lookup {
        QString field, table, result, key, source, where;
    };
    std::vector<Lookup> m_lookups;
};

// Opens the history viewer after its query-filter dialog; nothing when the dialog is cancelled.
TfLogViewM* LogViewMAc(const QString& Baslik, const QString& Tablo, const QString& DetayTablo,
                       const QString& EkranKodu, const QString& SabitFiltre, QWidget* CagiranForm);

// Installs the viewer behind the base forms' "Kayıt Geçmişi".
void installLogView();

} // namespace vx
