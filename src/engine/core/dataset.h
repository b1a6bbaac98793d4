// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One named, coloured series of x/y points. Shared by a chart and the owner's list row,
// so an edit made through the list shows at the chart's next repaint.

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <stdexcept>
#include <vector>

// A dictionary form that lacks a key or holds a value of the wrong kind.
class DictError : public std::runtime_error {
public:
    enum Kind { KeyNotFound, IllegalCast };
    DictError(Kind kind, const QString& key);
    Kind kind() const { return m_kind; }
    QString key() const { return m_key; }

private:
    Kind m_kind;
    QString m_key;
};

// Typed reads of a dictionary form; each throws DictError.
namespace dictform {
QVariant value(const QVariantMap& d, const QString& key);
QColor color(const QVariantMap& d, const QString& key);
QString string(const QVariantMap& d, const QString& key);
double number(const QVariantMap& d, const QString& key);
qint64 integer(const QVariantMap& d, const QString& key);
QVariantMap dict(const QVariantMap& d, const QString& key);
} // namespace dictform

class DataSet {
public:
    DataSet(const QString& name, const QColor& color);
    // Rebuilds a series from dictValue(); throws DictError when the form is incomplete.
    explicit DataSet(const QVariantMap& form);
    virtual ~DataSet() = default;

    virtual void addValue(double x, double y);
    virtual int count() const;

    // Reads outside the rows give 0; writes outside the rows change nothing.
    virtual double xvalue(int index) const;
    virtual void xvalue(int index, double value);
    virtual double yvalue(int index) const;
    virtual void yvalue(int index, double value);
    virtual void removeRow(int index);

    virtual QColor getColor() const;
    virtual void setColor(const QColor& color);
    virtual QString name() const;
    virtual void name(const QString& value);

    // Extent of a column; an empty series has none and throws std::out_of_range.
    virtual double minx() const;
    virtual double maxx() const;
    virtual double miny() const;
    virtual double maxy() const;

    virtual QVariantMap dictValue() const;

private:
    static void dupArray(const std::vector<double>& source, std::vector<double>& destination);
    static std::vector<double> sortedCopy(const std::vector<double>& column);

    QColor lineCol;
    std::vector<double> xvalues;
    std::vector<double> yvalues;
    QString _name;
};

using DataSetPtr = std::shared_ptr<DataSet>;
