/*
 * Keeps the two installable openers in function-local statics, each built on first use, and
 * carries a caller's dataset through FormOptions as a borrowed pointer, which must outlive its
 * use.
 */
#include "core/formoptions.h"

#include "core/dataset/dataset.h"

namespace vx {

Seam<QWidget*(const QString& formClass, const FormOptions& options)>& formOpenerSeam()
{
    static Seam<QWidget*(const QString&, const FormOptions&)> seam("formOpener");
    return seam;
}

Seam<QObject*(QWidget* form)>& formObjectSeam()
{
    static Seam<QObject*(QWidget*)> seam("formObject");
    return seam;
}

QVariant datasetOption(DataSet& data)
{
    return QVariant::fromValue(&data);
}

DataSet* optionDataset(const FormOptions& options, const QString& name)
{
    return options.ek.value(name).value<DataSet*>();
}

} // namespace vx
