/*
 * Holds the steps of openForm that need no template: the query filter and the owner before the
 * form is made, then the declaration's values and a typed code's prefill.
 */
#include "framework/openform.h"

#include "core/u4genel.h"
#include "framework/menu.h"

namespace vx {

void applyDeclaration(TfBaseFormDBM& form, const FormDeclaration& d)
{
    if (!d.formClass.isEmpty()) form.setObjectName(d.formClass);
    if (!d.table.isEmpty()) form.DosyaAdi = d.table;
    form.ModulKodu = d.module;
    form.EkranKodu = d.screen;
}

void onDegerYaz(TfBaseFormDBM& form, const QList<QPair<QString, QString>>& fields)
{
    DataSet& d = form.master();
    if (d.State() != DataSetState::Insert) {
        if (!d.Active()) d.Open();
        form.btnyeniClick();
    }
    // If the click did not bring the dataset into Insert, nothing is written, so an existing row
    // keeps its values.
    if (d.State() != DataSetState::Insert) return;
    for (const auto& [name, value] : fields) d.FieldByName(name).setValue(value);
}

namespace detail {

bool formQuery(const FormOptions& options, const FormDeclaration& d, QString& where, QString& top)
{
    return !options.sorgu || u4SorguEkrani(d.table, d.caption, where, top);
}

QWidget* formOwner(const FormOptions& options)
{
    return options.owner ? options.owner : fmenu;
}

} // namespace detail

} // namespace vx
