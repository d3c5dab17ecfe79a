/*
 * Prints the two sides of the personnel identity card: each side builds a one-row data set from
 * PERS and hands it, with a design code, to the report seam. Both stop at the first failed check,
 * before the person's row is read. The front goes through persKimlikVerisi, which adds the firm
 * name and the pictures; the back takes the bare row and sends its text lines as report
 * parameters. The data set is a local of the printing function, so the pointer in the request is
 * good only until that function returns.
 */
#include "organiser/perskimlik.h"

#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"

#include <QFile>
#include <QFileInfo>

namespace vx {

namespace {

const QString kVeri = QStringLiteral("frx_persr_arkadb");

bool kimlikNoVar(const QString& barkod)
{
    if (!barkod.trimmed().isEmpty()) return true;
    u4Uyari(QStringLiteral("Personel kimlik no giriniz"));
    return false;
}

// A blank path and a folder both fail, so an unset parameter or a document list without a photo
// ends in the caller's warning.
bool dosyaVar(const QString& path)
{
    const QFileInfo f(path);
    return !path.trimmed().isEmpty() && f.exists() && f.isFile();
}

// A file that can't be opened gives an empty array, so the picture column is left empty and the
// row is still built.
QByteArray dosya(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every column of the person as the data set of the card, with the extra columns after.
void kisiKopyasi(Database& db, const QString& PKodu, DataSet& Veri, const QList<std::pair<QString, QVariant>>& ekler)
{
    QueryDataSet q(&db, QStringLiteral("select * from PERS where PKODU=:PKODU"));
    q.Parameters = {{QStringLiteral("PKODU"), PKodu}};
    q.Open();
    // The old layout is dropped first, so a data set filled twice doesn't collect its columns
    // twice.
    Veri.Close();
    Veri.clearFields();
    for (int i = 0; i < q.fieldCount(); ++i) Veri.addField(q.field(i).FieldName, q.field(i).DataType, q.field(i).Size);
    for (const auto& [ad, deger] : ekler)
        Veri.addField(ad, deger.metaType().id() == QMetaType::QByteArray ? u'R' : u'V', 255);
    Veri.Open();
    // With no such person the data set stays open with its columns but without a row.
    if (q.IsEmpty()) return;
    Veri.Append();
    // Copied by position: the query's fields were added first and in the same order to a cleared
    // set, so index i is the same column on both sides. The extras come after them and are set by
    // name.
    for (int i = 0; i < q.fieldCount(); ++i) Veri.field(i).setValue(q.field(i).value());
    for (const auto& [ad, deger] : ekler) Veri.FieldByName(ad).setValue(deger);
    Veri.Post();
}

} // namespace

QString persKimlikFoto(QueryDataSet& Belgeler)
{
    if (!Belgeler.Active() || Belgeler.IsEmpty()) return QString();
    const QString folder = DokKlasorYolu(Belgeler);
    if (folder.isEmpty()) return QString();
    const Field* f = Belgeler.FindField(QStringLiteral("DOCNAME"));
    return f ? docFileIn(folder, f->asString()) : QString();
}

void persKimlikVerisi(Database& db, const QString& PKodu, const QString& Foto, const QString& Ust, const QString& Alt,
                      DataSet& Veri)
{
    const QString yskodu =
        db.scalar(QStringLiteral("select YSKODU from PERS where PKODU=:PKODU"), {{QStringLiteral("PKODU"), PKodu}}).toString();
    // A blank YSKODU takes the name from SERVIS; a YSKODU of "A1" takes FIRMA of the KART row
    // whose KODU is "A1".
    const QString firma =
        yskodu.trimmed().isEmpty()
            ? db.scalar(QStringLiteral("select FIRMAADI from SERVIS")).toString()
            : db.scalar(QStringLiteral("select FIRMA from KART where KODU=:KODU"), {{QStringLiteral("KODU"), yskodu}}).toString();
    // The type of each value picks its column in kisiKopyasi: the paths are strings and become 'V'
    // columns, the file contents are byte arrays and become 'R' columns.
    kisiKopyasi(db, PKodu, Veri,
                {{QStringLiteral("YETSERADI"), firma},
                 {QStringLiteral("KIMLIK_FOTO"), Foto},
                 {QStringLiteral("KIMLIK_UST"), Ust},
                 {QStringLiteral("KIMLIK_ALT"), Alt},
                 {QStringLiteral("FOTO"), dosya(Foto)},
                 {QStringLiteral("UST"), dosya(Ust)},
                 {QStringLiteral("ALT"), dosya(Alt)}});
}

void persKimlikOnYuz(Database& db, const QString& PKodu, const QString& Barkod, QueryDataSet& Belgeler, QWidget* Owner)
{
    if (!kimlikNoVar(Barkod)) return;
    const QString ust = u4ParamOku(QStringLiteral("KIMLIKUST")).trimmed();
    if (!dosyaVar(ust)) {
        u4Uyari(QStringLiteral("Kimlik üst resim dosyası bulunamadı"));
        return;
    }
    const QString alt = u4ParamOku(QStringLiteral("KIMLIKALT")).trimmed();
    if (!dosyaVar(alt)) {
        u4Uyari(QStringLiteral("Kimlik alt resim dosyası bulunamadı"));
        return;
    }
    // An empty result, for a list without a row or a folder, fails the same file check as a photo
    // missing from the disk.
    const QString foto = persKimlikFoto(Belgeler);
    if (!dosyaVar(foto)) {
        u4Uyari(QStringLiteral("Kimlik resim dosyası bulunamadı"));
        return;
    }
    DataSet veri;
    persKimlikVerisi(db, PKodu, foto, ust, alt, veri);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Personel Kimlik Kartı");
    r.DizaynKodu = QStringLiteral("persr_on");
    r.Veriler = {{kVeri, &veri}};
    r.Owner = Owner;
    raporYazdirSeam()(r);
}

void persKimlikArkaYuz(Database& db, const QString& PKodu, const QString& Barkod, QWidget* Owner)
{
    if (!kimlikNoVar(Barkod)) return;
    DataSet veri;
    kisiKopyasi(db, PKodu, veri, {});
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Personel Kimlik Kartı");
    r.DizaynKodu = QStringLiteral("persr_arka");
    r.Veriler = {{kVeri, &veri}};
    // The lines are values of the design, never part of a script.
    for (int i = 1; i <= 4; ++i) {
        // Gives KIMLIKARKA1 to KIMLIKARKA4. One name serves as the key of the stored parameter and
        // as the name the design knows, so the two must stay alike.
        const QString ad = QStringLiteral("KIMLIKARKA%1").arg(i);
        r.Parametreler << RaporParametre{ad, u4ParamOku(ad)};
    }
    r.Owner = Owner;
    raporYazdirSeam()(r);
}

} // namespace vx
