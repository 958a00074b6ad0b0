#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

// A multimap from an integer key to texts: the texts under one key keep the
// order in which they were added.
class MultiKeyDict {
public:
    MultiKeyDict() = default;
    void add(int key, const QString &value);
    // Every stored text, key by key in ascending order.
    QStringList values() const;
    // The keys that hold texts, ascending.
    QList<int> keys() const;
    // Removes the key and all its texts.
    void remove(int key);
    const std::map<int, QStringList> &data() const { return m_data; }
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool contains_value(const QString &value) const;

private:
    std::map<int, QStringList> m_data;
    qsizetype m_count = 0;
};
