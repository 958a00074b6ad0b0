#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The chosen transcripts: an insertion-ordered map from a file's base name
// to its full path. Storing a name again replaces its path and keeps its
// first place.
class FileList {
public:
    void insert(const QString &name, const QString &path);
    bool remove(const QString &name);
    bool contains(const QString &name) const { return m_paths.contains(name); }
    QString value(const QString &name) const { return m_paths.value(name); }
    QStringList keys() const { return m_order; }
    QStringList values() const;
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    void clear();
    bool operator==(const FileList &o) const { return m_order == o.m_order && m_paths == o.m_paths; }

private:
    QStringList m_order;
    QHash<QString, QString> m_paths;
};
