// "Cihaz Ölçüm Bilgi Girişi": the values of one system on one slip.
#include "service/arz_oh.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "core/fixedcolumns.h"
#include "service/bellektablosu.h"
#include "service/servicewindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kAFIS = QStringLiteral("AFIS");
const QString kKODU = QStringLiteral("KODU");
const QString kSISNO = QStringLiteral("SISNO");
const QString kBIRIMKOD = QStringLiteral("BIRIMKOD");
const QString kOLCUM = QStringLiteral("OLCUM");
const QString kREFNO = QStringLiteral("REFNO");
// The three value columns bear the same names in tmpH and in ARZ_OH, so this one list drives the
// field setup, the loading of stored values and the insert parameters.
const char* const kDegerler[] = {"OLCUM", "MINDEGER", "MAXDEGER"};

// Null, empty and blank-only text all count as not entered. A typed 0 is a value: its text "0" is
// not empty, so a measurement of 0 is saved.
bool bos(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

Tfarz_oh2::Tfarz_oh2(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* l = nullptr;
    ToolBar1 = serviceWindowBar(this, "Tfarz_oh2", QSize(460, 400), l);
    setWindowTitle(QStringLiteral("Cihaz Ölçüm Bilgi Girişi"));
    setListColour(*this);
    tbIslem = ToolBar1->addBarButton("tbIslem", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    connect(tbIslem, &QToolButton::clicked, this, guarded([this] { tbIslemClick(); }));
    tbCikis = ToolBar1->addBarButton("tbCikis", QStringLiteral("     Çıkış     "), QStyle::SP_DialogCloseButton);
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));

    auto* sistem = new QHBoxLayout;
    sistem->setContentsMargins(6, 4, 6, 4);
    sistem->addWidget(new QLabel(QStringLiteral("Sistem No"), this));
    cb1 = new QComboBox(this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->setMinimumWidth(160);
    sistem->addWidget(cb1);
    sistem->addStretch(1);
    l->addLayout(sistem);

    // The unit code identifies the row when stored values are looked up and saved, so the user may
    // not change it; SorguAc fills it with the events suspended.
    tmpH.addField(kBIRIMKOD, u'V', 30).ReadOnly = true;
    for (const char* f : kDegerler) tmpH.addField(QLatin1String(f), u'F');
    tmpH.addField(kREFNO, u'F');
    tmpH.Open();
    tmpM.addField(kSISNO, u'V', 30);
    tmpM.Open();

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setGridDef(fixedColumns({{"BIRIMKOD", "Birim Kod", 120}, {"OLCUM", "Ölçüm", 90},
                                      {"MINDEGER", "Min.Değer", 90}, {"MAXDEGER", "Max.Değer", 90}}));
    cxGrid1->setDataSet(&tmpH);
    cxGrid1->setEditable(true);
    l->addWidget(cxGrid1, 1);
}

Tfarz_oh2::~Tfarz_oh2()
{
    // The grid is a child widget and is destroyed only by the QWidget base, after the member tmpH
    // is gone, so it must let go of the data set here.
    cxGrid1->setDataSet(nullptr);
}

// Reads Mode, Kodu, SisNo and AFis, so the caller sets them first. In mode "D" the save button
// becomes the cancel button, while its click still goes to tbIslemClick, which branches on Mode.
void Tfarz_oh2::MasterShow()
{
    if (Mode == QLatin1String("D")) {
        tbIslem->setText(QStringLiteral("İptal"));
        tbIslem->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    }
    SorguAc();
}

// Fills the system box first, then builds the entry rows in tmpH from the unit codes in ARZ_OK and
// lays the stored values of ARZ_OH over them in modes "U" and "D".
void Tfarz_oh2::SorguAc()
{
    Database& db = dbDeri().connection();
    // The systems offered
    {
        const bool yeni = Mode == QLatin1String("I");
        // A new entry offers just the customer's systems that have no values on this slip yet, so
        // a system is not entered twice; the other modes offer the one system they were opened
        // for.
        Query q(db, yeni ? QStringLiteral("select SISNO from TEKNIKT where KODU=:KODU and SISNO NOT IN "
                                          "(select SISNO from ARZ_OH where AFIS=:AFIS) order by SISNO")
                         : QStringLiteral("select SISNO from TEKNIKT where KODU=:KODU and SISNO=:SISNO"));
        q.bind(kKODU, Kodu);
        if (yeni) q.bind(kAFIS, AFis);
        else q.bind(kSISNO, SisNo);
        q.exec();
        bellekTablosunuDoldur(tmpM, q);
        cb1->clear();
        for (int r = 0; r < tmpM.RecordCount(); ++r) cb1->addItem(tmpM.rowValue(r, tmpM.FieldByName(kSISNO)).toString());
        // A new entry starts without a selection, so the user has to choose the system and
        // tbIslemClick can refuse a forgotten choice. The other modes select their single system,
        // or nothing when TEKNIKT has no such row.
        cb1->setCurrentIndex(yeni || cb1->count() == 0 ? -1 : 0);
    }
    // One entry row per unit code, with its default limits
    {
        KontrollerKapali sessiz(tmpH);
        const auto olaylarKapali = tmpH.suspendEvents(); // the unit code is read-only to the user
        tmpH.clearRows();
        Query q(db, QStringLiteral("select * from ARZ_OK order by SIRANO, BIRIMKOD"));
        q.exec();
        while (q.next()) {
            tmpH.Append();
            // OLCUM is not among the copied fields: it stays unentered, and a row left that way is
            // skipped on saving even though its default limits are filled in.
            for (const Field* f : {&tmpH.FieldByName(kBIRIMKOD), &tmpH.FieldByName(QStringLiteral("MINDEGER")),
                                   &tmpH.FieldByName(QStringLiteral("MAXDEGER"))}) {
                const int i = q.columnIndex(f->FieldName);
                if (i >= 0) tmpH.FieldByName(f->FieldName).setValue(q.value(i));
            }
            // REFNO 0 marks a row without a stored record; the delete in tbIslemClick touches just
            // the rows with a REFNO above 0.
            tmpH.FieldByName(kREFNO).setValue(0);
            tmpH.Post();
        }
        // The stored values of the system on the slip
        if (Mode == QLatin1String("U") || Mode == QLatin1String("D")) {
            // One prepared query serves every unit code, bound anew per row. If a unit code has
            // several stored records, the one with the lowest REFNO is taken.
            Query v(db, QStringLiteral("select * from ARZ_OH where AFIS=:AFIS and SISNO=:SISNO and BIRIMKOD=:BIRIMKOD "
                                       "order by REFNO"));
            // Record numbers start at 1 here, unlike the row index of rowValue, which starts at 0.
            for (int r = 1; r <= tmpH.RecordCount(); ++r) {
                tmpH.setRecNo(r);
                v.bind(kAFIS, AFis);
                v.bind(kSISNO, SisNo);
                v.bind(kBIRIMKOD, tmpH.FieldByName(kBIRIMKOD).asString());
                v.exec();
                // A unit code without a stored value keeps its default limits and REFNO 0, so it
                // can be filled in during a change.
                if (!v.next()) continue;
                tmpH.Edit();
                // The stored limits replace the defaults even where they are null: with a default
                // MINDEGER of 5 and a stored null, the row shows no minimum.
                for (const char* f : kDegerler) tmpH.FieldByName(QLatin1String(f)).setValue(v.value(QLatin1String(f)));
                tmpH.FieldByName(kREFNO).setValue(v.value(kREFNO));
                tmpH.Post();
            }
        }
        if (!tmpH.IsEmpty()) tmpH.First();
    }
}

// Saves according to Mode: "I" inserts, "U" deletes the loaded records and inserts the rows
// afresh, "D" just deletes. The form closes after the commit; a refused selection leaves it open.
void Tfarz_oh2::tbIslemClick()
{
    const QString sisno = cb1->currentIndex() < 0 ? QString() : cb1->currentText().trimmed();
    if (sisno.isEmpty()) {
        u4Uyari(QStringLiteral("Sistem seçiniz"));
        return;
    }
    // The open cell editor is committed first, then the pending row is posted, and only then are
    // the rows copied. In another order the value typed last would be absent from the copy that is
    // saved.
    cxGrid1->commitEditor();
    bekleyenSatiriKaydet(tmpH);
    const std::vector<QVariantMap> satirlar = bellekSatirlari(tmpH);
    Database& db = dbDeri().connection();
    const auto sil = [&] {
        for (const QVariantMap& s : satirlar)
            if (s.value(kREFNO).toDouble() > 0)
                db.exec(QStringLiteral("delete from ARZ_OH where REFNO=:REFNO"), {{kREFNO, s.value(kREFNO)}});
    };
    // Each row with a measurement is inserted under a newly drawn REFNO. After sil, a cleared
    // measurement therefore removes its record: if REFNO 57 held 12 and the user empties the cell,
    // 57 is deleted and nothing is inserted for that unit code.
    const auto ekle = [&](const QString& sistem) {
        for (const QVariantMap& s : satirlar) {
            if (bos(s.value(kOLCUM))) continue;
            Params p{{kREFNO, u4NumaraAlBag(QStringLiteral("ARZ_OHREFNO"), QStringLiteral("ARZ_OH"), kREFNO, db)},
                     {kAFIS, AFis},
                     {kKODU, Kodu},
                     {kSISNO, sistem},
                     {kBIRIMKOD, s.value(kBIRIMKOD).toString()}};
            for (const char* f : kDegerler) {
                const QVariant v = s.value(QLatin1String(f));
                // A blank limit is written as null, since converting it to a number would store 0
                // as a real limit.
                p.emplace_back(QLatin1String(f), bos(v) ? QVariant() : QVariant(v.toDouble()));
            }
            db.exec(QStringLiteral("insert into ARZ_OH (REFNO,AFIS,KODU,SISNO,BIRIMKOD,OLCUM,MINDEGER,MAXDEGER) "
                                   "VALUES (:REFNO,:AFIS,:KODU,:SISNO,:BIRIMKOD,:OLCUM,:MINDEGER,:MAXDEGER)"),
                    p);
        }
    };
    // The deletes and inserts of a save go together: a failure leaves the slip's values as they were.
    {
        Transaction tr(db);
        if (Mode == QLatin1String("I")) {
            ekle(sisno);
        } else if (Mode == QLatin1String("U")) {
            sil();
            // The system comes from SisNo, the one whose records were loaded and have just been
            // deleted, and not from the box.
            ekle(SisNo);
        } else if (Mode == QLatin1String("D")) {
            sil();
        }
        tr.commit();
    }
    u4Uyari(QStringLiteral("İşlem tamalanmıştır"));
    close();
}

void Tfarz_oh2::tbCikisClick()
{
    close();
}

// Every close has the owner read its systems again, whether values were saved or not. Sahip is a
// QPointer, so it turns null when the list form is destroyed first and the call is skipped.
void Tfarz_oh2::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (Sahip) guarded([this] { Sahip->SorguAc(); })();
}

void Tfarz_oh2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { tbCikisClick(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The fields are set before MasterShow, because it loads the box and the rows from them at once.
Tfarz_oh2* arz_oh2Ac(const QString& Mode, const QString& Kodu, const QString& SisNo, double AFis, Tfarz_oh* Sahip)
{
    auto* f = openMdiForm<Tfarz_oh2>(Sahip);
    f->Mode = Mode;
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->AFis = AFis;
    f->Sahip = Sahip;
    f->MasterShow();
    return f;
}

} // namespace vx
