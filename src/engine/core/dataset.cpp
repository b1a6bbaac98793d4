// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/dataset.h"

#include <algorithm>
#include <cmath>

// Holds a named, coloured series of x/y points and converts it to and from a nested QVariantMap.
// The dictform readers fetch one typed entry each and throw DictError, with the key at fault, when
// it is missing or of the wrong type; the map constructor of DataSet relies on them, and dictValue
// writes the same layout back. The points live in two parallel vectors, so whatever adds or
// removes a point must change both.
DictError::DictError(Kind kind, const QString& key)
    : std::runtime_error((kind == KeyNotFound ? "key not found: " : "illegal cast: ") + key.toStdString()),
      m_kind(kind), m_key(key)
{
}

namespace dictform {

// The other readers fetch through here, so a missing key is reported as KeyNotFound before its
// type is looked at.
QVariant value(const QVariantMap& d, const QString& key)
{
    auto it = d.constFind(key);
    if (it == d.constEnd())
        throw DictError(DictError::KeyNotFound, key);
    return it.value();
}

QColor color(const QVariantMap& d, const QString& key)
{
    // The type must match exactly: a colour name held as a string is refused, though QVariant
    // could convert it.
    QVariant v = value(d, key);
    if (v.typeId() != QMetaType::QColor)
        throw DictError(DictError::IllegalCast, key);
    return v.value<QColor>();
}

QString string(const QVariantMap& d, const QString& key)
{
    QVariant v = value(d, key);
    if (v.typeId() != QMetaType::QString)
        throw DictError(DictError::IllegalCast, key);
    return v.toString();
}

double number(const QVariantMap& d, const QString& key)
{
    QVariant v = value(d, key);
    bool ok = false;
    double x = v.toDouble(&ok);
    if (!ok || v.typeId() == QMetaType::QString)
        throw DictError(DictError::IllegalCast, key);
    return x;
}

qint64 integer(const QVariantMap& d, const QString& key)
{
    QVariant v = value(d, key);
    bool ok = false;
    qint64 x = v.toLongLong(&ok);
    if (!ok || v.typeId() == QMetaType::QString)
        throw DictError(DictError::IllegalCast, key);
    return x;
}

QVariantMap dict(const QVariantMap& d, const QString& key)
{
    QVariant v = value(d, key);
    if (v.typeId() != QMetaType::QVariantMap)
        throw DictError(DictError::IllegalCast, key);
    return v.toMap();
}

} // namespace dictform

DataSet::DataSet(const QString& name, const QColor& color)
{
    // The parameter hides the member functions of the same name, hence this->.
    this->name(name);
    lineCol = color;
}

DataSet::DataSet(const QVariantMap& form)
{
    lineCol = dictform::color(form, "lineCol");
    name(dictform::string(form, "name"));
    const QVariantMap xs = dictform::dict(form, "xvalues");
    const QVariantMap ys = dictform::dict(form, "yvalues");
    xvalues.clear();
    yvalues.clear();
    // The x map sets the number of points. With three entries, keys "0", "1" and "2" must exist in
    // both maps; a gap throws KeyNotFound, and surplus y entries are ignored.
    const int n = int(xs.size());
    for (int i = 0; i < n; ++i) {
        const QString key = QString::number(i);
        xvalues.push_back(dictform::number(xs, key));
        yvalues.push_back(dictform::number(ys, key));
    }
}

void DataSet::addValue(double x, double y)
{
    xvalues.push_back(x);
    yvalues.push_back(y);
}

int DataSet::count() const { return int(xvalues.size()); }

double DataSet::xvalue(int index) const
{
    // An index out of range reads as 0.0, which a caller can't tell from a stored zero; the
    // setters ignore such an index.
    return index >= 0 && index < count() ? xvalues[size_t(index)] : 0.0;
}

void DataSet::xvalue(int index, double value)
{
    if (index >= 0 && index < count())
        xvalues[size_t(index)] = value;
}

double DataSet::yvalue(int index) const
{
    return index >= 0 && index < count() ? yvalues[size_t(index)] : 0.0;
}

void DataSet::yvalue(int index, double value)
{
    if (index >= 0 && index < count())
        yvalues[size_t(index)] = value;
}

void DataSet::removeRow(int index)
{
    if (index < 0 || index >= count())
        return;
    // Later points move down by one index, in both vectors alike.
    xvalues.erase(xvalues.begin() + index);
    yvalues.erase(yvalues.begin() + index);
}

QColor DataSet::getColor() const { return lineCol; }
void DataSet::setColor(const QColor& color) { lineCol = color; }
QString DataSet::name() const { return _name; }
void DataSet::name(const QString& value) { _name = value; }

// Appends to the destination without clearing it; the two must be different vectors.
void DataSet::dupArray(const std::vector<double>& source, std::vector<double>& destination)
{
    destination.insert(destination.end(), source.begin(), source.end());
}

// Sorts a copy, so the points keep their order and pairing. An empty series throws, which minx,
// maxx, miny and maxy pass on to their callers.
std::vector<double> DataSet::sortedCopy(const std::vector<double>& column)
{
    if (column.empty())
        throw std::out_of_range("series has no values");
    std::vector<double> copy;
    dupArray(column, copy);
    // NaN last, so the ordering stays strict and the ends are real values where there are any
    std::sort(copy.begin(), copy.end(), [](double a, double b) { return a < b || (std::isnan(b) && !std::isnan(a)); });
    return copy;
}

double DataSet::minx() const { return sortedCopy(xvalues).front(); }
double DataSet::maxx() const { return sortedCopy(xvalues).back(); }
double DataSet::miny() const { return sortedCopy(yvalues).front(); }
double DataSet::maxy() const { return sortedCopy(yvalues).back(); }

QVariantMap DataSet::dictValue() const
{
    QVariantMap xs, ys;
    for (int i = 0; i < count(); ++i) {
        // The map orders its keys as text, "10" before "2", which does no harm because the
        // constructor looks each index up by key.
        xs.insert(QString::number(i), xvalue(i));
        ys.insert(QString::number(i), yvalue(i));
    }
    QVariantMap d;
    d.insert("lineCol", lineCol);
    d.insert("name", name());
    d.insert("xvalues", xs);
    d.insert("yvalues", ys);
    return d;
}
