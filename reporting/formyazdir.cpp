/*
 * Turns one business document into pages of characters and sends each page to the screen, a mail
 * form or the printer. FormYazdir settles the mode first, then reads the layout, prepares the
 * address record and service dataset, and splits the detail records into pages. For each page the
 * detail records are placed first and the remaining cells after them, all through one PageCells
 * object writing into one reused TFormYazici. PageState carries the running total from page to
 * page, while discounts are gathered afresh on each page. printOwnerOf builds the list of datasets
 * that layout cells may name.
 */
#include "reporting/formyazdir.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "reporting/dokumrun.h"
#include "framework/baseformdbmd.h"
#include "framework/formregistry.h"
#include "reporting/ekryaz.h"
#include "reporting/fbasadrsor.h"
#include "reporting/formyazici.h"
#include "reporting/layout.h"
#include "reporting/pagecells.h"
#include "reporting/printsor.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace vx {

namespace {

// These names must exist both in the account dataset and in kartAdr, because the copy reads and
// writes each value under the same name.
const char* const kAddressFields[] = {"FIRMA", "ADRES", "SEMT", "SEHIR", "VDAIRE", "VNUMARA"};

int dictionaryWidth(const QString& field)
{
    return dbDeri()
        .connection()
        .scalar(QStringLiteral("select BOY from YSAHA where DOSYA=:DOSYA and SADI=:SADI"),
                {{QStringLiteral("DOSYA"), QStringLiteral("KART")}, {QStringLiteral("SADI"), field}})
        .toInt();
}

// The invoice customer's address, copied from the account and changed for this print only.
void fillInvoiceAddress(DataSet* account)
{
    // The widths are assigned between Close and Open, so the record opens with them already in
    // place.
    DataSet& adr = dbDeri().kartAdr();
    adr.Close();
    for (const char* f : kAddressFields) adr.FieldByName(QLatin1String(f)).Size = dictionaryWidth(QLatin1String(f));
    adr.Open();
    adr.Edit();
    // Without an account nothing is copied, but the user can still be offered the dialog.
    if (account) {
        for (const char* f : kAddressFields)
            adr.FieldByName(QLatin1String(f)).setValue(account->FieldByName(QLatin1String(f)).value());
        // Posting fixes the copied values, so cancelling the dialog drops only what the user
        // typed. The second Edit is needed because fbasadrsorAc works on a record in edit.
        adr.Post();
        adr.Edit();
    }
    // The parameter is tested first, so the question appears only where FATADRSOR is "E".
    if (u4ParamOku(QStringLiteral("FATADRSOR")) == QLatin1String("E")
        && u4Mesaj(QStringLiteral("Adres değişikliği yapacak mısınız?"), QString(), 1) == mrYes)
        fbasadrsorAc(adr);
}

// Lines without amounts or discounts (payment instalments, for one) count as 0.
double lineValue(DataSet& detail, const char* field)
{
    const Field* f = detail.FindField(QLatin1String(field));
    return f ? f->asFloat() : 0;
}

// Discounts apply one after another, each to what the previous one left. With TUTARTL 200 and
// rates 10 and 5, 20 is added under rate 10, the amount falls to 180, and 9 is added under rate 5.
// discountRates and discountSums are parallel lists: a sum belongs to the rate at the same index,
// and lines with an equal rate share one entry.
void addDiscounts(DataSet& detail, PageState& st)
{
    double amount = lineValue(detail, "TUTARTL");
    for (const char* f : {"ISKONTO", "ISKONTO2", "ISKONTO3"}) {
        const double r = lineValue(detail, f);
        if (r > 0) {
            const qsizetype i = st.discountRates.indexOf(r);
            if (i < 0) {
                st.discountRates << r;
                st.discountSums << r * amount / 100;
            } else {
                st.discountSums[i] += r * amount / 100;
            }
        }
        // This runs for a rate of 0 too, which leaves the amount unchanged for the next rate.
        amount = (100 - r) * amount / 100;
    }
}

// join puts CR LF only between rows, so one more is added to end the last row.
QString trimmedText(const TFormYazici& page)
{
    QStringList lines;
    page.SatirlariAl(lines, true);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

namespace {

// The table a query reads first ("select KODU,FIRMA from KART where ..."): a layout's cells name
// the dataset by it.
QString queryTable(const QString& sql)
{
    // The word boundary keeps names that merely end in "from" from matching. A subquery's opening
    // bracket does not match either, so the search moves on to the "from" inside it.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// The first dataset registered under a name wins, so the order of the steps is the precedence: the
// form's own names, then the datasets handed over, then the business form's record and lines. The
// result holds plain pointers and owns none of them.
PrintOwner printOwnerOf(QWidget* form, const QList<DataSet*>& handed)
{
    PrintOwner o;
    o.form = form;
    const auto add = [&o](const QString& name, DataSet* d) {
        if (!d || name.trimmed().isEmpty()) return;
        // Names are compared trimmed and without regard to case, then stored in upper case, so
        // "Kart" and " KART " are one entry.
        for (const auto& [n, _] : o.dataSets)
            if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return;
        o.dataSets.append({name.trimmed().toUpper(), d});
    };
    if (auto* named = dynamic_cast<PrintDataSetsOwner*>(form))
        for (const auto& [name, d] : named->printDataSets()) add(name, d);
    // A dataset that is neither a table nor a query has no name to register and is passed over.
    for (DataSet* d : handed) {
        if (auto* t = dynamic_cast<TableDataSet*>(d)) add(t->TableName, d);
        else if (auto* q = dynamic_cast<QueryDataSet*>(d)) add(queryTable(q->SQL), d);
    }
    // A null form is allowed, since these casts then give null and the step is skipped.
    if (auto* f = qobject_cast<TfBaseFormDBM*>(form)) add(f->DosyaAdi, &f->master());
    if (auto* f = qobject_cast<TfBaseFormDBMD*>(form))
        if (auto* t = dynamic_cast<TableDataSet*>(f->detail())) add(t->TableName, t);
    return o;
}

bool tutarsizKod(const QString& RKodu)
{
    static const QStringList codes = {"F_CEK1",   "F_SEN1",  "F_ARZ_BAKIMONARIM", "F_EMIR",
                                      "F_TALEP",  "F_MHFISM", "F_CARIHARTOPLU",   "F_BANKAHARTOPLU"};
    return codes.contains(RKodu.trimmed(), Qt::CaseInsensitive);
}

void FormYazdir(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                const QString& KeyField, const QString& CariKod, const PrintOwner* Owner, const QString& Mode,
                int PageLength)
{
    // This check comes before any question is asked or any dataset is moved.
    if (dokumEditing(MasterData)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz."));
        return;
    }
    // Only a blank mode brings the question whether the printer is ready and the closing message;
    // a caller that names the mode gets neither.
    const bool asked = Mode.trimmed().isEmpty();
    const QString mode = asked ? printsorSor() : Mode.trimmed().toUpper();
    if (mode.isEmpty()) return;
    if (asked && mode == QLatin1String("Y") && u4Mesaj(QStringLiteral("Yazıcı hazır mı?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return;

    // Built before locate moves the account dataset, and alive until the function returns, whether
    // by an early return, an exception or the normal end.
    DokumRun run(CariData, KeyField, DetayData);
    run.locate(CariKod);

    // A blank RapNo selects the layout marked as default for this code.
    const std::optional<Layout> layout = readLayout(dbDeri().connection(), RKodu, RapNo.trimmed());
    if (!layout) {
        u4Uyari(QStringLiteral("Mevcut dizayn yok"));
        return;
    }
    const LayoutHeader& h = layout->header;
    const bool printer = mode == QLatin1String("Y");
    // With PageLength 33 and XHEIGHT 66 the printer gets 33 lines, while screen and mail keep 66.
    const int pageLength = printer && PageLength != 0 ? PageLength : h.XHEIGHT;
    // A page the printer cannot hold is refused before anything is printed.
    if (pageLength < 1 || pageLength > TFormYazici::kRows)
        throw std::runtime_error("Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.");

    const QString code = h.RKODU.toUpper();
    if (code == QLatin1String("F_FAT1") || code == QLatin1String("F_IRS1")) fillInvoiceAddress(CariData);
    dbDeri().servis().Open();
    run.servisOpened();

    NamedDataSets sets;
    sets.detail = DetayData;
    sets.servis = &dbDeri().servis();
    sets.kartAdr = &dbDeri().kartAdr();
    if (Owner)
        for (const auto& [name, d] : Owner->dataSets) sets.add(name, d);

    TFormYazici page;
    page.YaziBoyutu = h.YCINS;
    page.SayfaBoyu = pageLength;
    if (printer) {
        page.SatirAraligi = h.YAZSATIRARA;
        page.YaziciAdi = h.YAZPRNNAME;
        page.FontAdi = h.YAZFONTNAME;
        page.FontBoyutu = h.YAZFONTSIZE;
        page.KagitBoyutu = h.KAGITBOYUT;
        page.KagitKaynagi = h.KAGITKAYNAK;
    }

    const bool detailOpen = DetayData && DetayData->Active();
    const int records = detailOpen ? DetayData->RecordCount() : 0;
    // XWIDTH is the number of records on a page. Below 1 it means all records on one page, and the
    // second test keeps the divisor at 1 when there are none.
    int perPage = detailOpen ? h.XWIDTH : 1;
    if (perPage < 1) perPage = records;
    if (perPage < 1) perPage = 1;
    // 23 records at 10 a page give 3 pages; no records still give 1, so the cells outside the
    // detail are printed.
    const int pageCount = std::max(1, int(std::ceil(double(records) / perPage)));
    const bool amounts = !tutarsizKod(RKodu);

    PageCells cells(*layout, sets, page);
    PageState st;
    st.detail = DetayData;
    st.master = MasterData;
    st.layoutCode = h.RKODU;
    st.pageCount = pageCount;
    for (int p = 1; p <= pageCount; ++p) {
        if (p > 1) u4Uyari(QStringLiteral("Yazıcı yeni döküm için hazır olduğunda tamama basınız"));
        // The same page object serves every page, so the previous page's text must go before cells
        // are placed.
        page.SayfaTemizle();
        cells.startPage();
        st.page = p;
        if (!layout->detail.isEmpty() && detailOpen) {
            st.detSira = 1;
            // Taken before this page's records are added, so it holds the total of the pages
            // before it.
            st.pageStartTotal = st.runningTotal;
            st.discountRates.clear();
            st.discountSums.clear();
            DetayData->First();
            // On page 3 of 23 records at 10 a page, first is 20, reading starts at record number
            // 21 (setRecNo counts from 1) and n is 3.
            const int first = (p - 1) * perPage;
            if (first > 0) DetayData->setRecNo(first + 1);
            const int n = std::min(perPage, records - first);
            for (int i = 0; i < n; ++i) {
                // Discounts are added before the record is placed and the running total after it,
                // so a cell reading them sees this line's discount but not yet its amount.
                if (amounts) addDiscounts(*DetayData, st);
                cells.placeRecord(st);
                ++st.detSira;
                if (amounts) st.runningTotal += lineValue(*DetayData, "TUTARTL");
                DetayData->Next();
            }
            // The loop leaves the dataset beyond the page's last record; the cells placed next
            // must find it on the first one.
            DetayData->First();
        }
        cells.endRecords();
        cells.placeOthers(st);

        if (mode == QLatin1String("E")) {
            QStringList lines;
            // The screen gets full-width rows, whereas the mail text has its trailing blanks cut.
            page.SatirlariAl(lines, false);
            ekryazGoster(lines);
        } else if (mode == QLatin1String("M")) {
            openDeclaredForm(QStringLiteral("Tfmailsend"),
                             {.owner = Owner ? Owner->form : nullptr,
                              .ek = {{QStringLiteral("Kodlar"), QStringList{QString()}},
                                     {QStringLiteral("Adlar"), QStringList{QString()}},
                                     {QStringLiteral("Adresler"), QStringList{QString()}},
                                     {QStringLiteral("Govde"), trimmedText(page)}}});
        } else if (printer) {
            // Layout type "W" takes precedence over a named port, and the file route serves when
            // neither applies.
            if (h.YAZTIP.toUpper() == QLatin1String("W")) page.WindowsYazdir();
            else if (InstallSettings::printerPortNamed()) page.PortaYazdir();
            else page.DosyaIleYazdir();
        }
    }
    if (printer && asked) u4Uyari(QStringLiteral("Döküm tamamlanmıştır"));
}

} // namespace vx
