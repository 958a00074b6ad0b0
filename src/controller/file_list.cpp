/*
 * Keeps the order list and the path table in step, so each name sits in m_order once and values()
 * walks the paths in that order.
 */
#include "file_list.h"

void FileList::insert(const QString &name, const QString &path)
{
    if (!m_paths.contains(name))
        m_order.append(name);
    m_paths.insert(name, path);
}

bool FileList::remove(const QString &name)
{
    // The hash decides whether the name was held, so a missing name leaves both containers
    // unchanged.
    if (!m_paths.remove(name))
        return false;
    m_order.removeOne(name);
    return true;
}

QStringList FileList::values() const
{
    QStringList out;
    out.reserve(m_order.size());
    for (const QString &k : m_order)
        out.append(m_paths.value(k));
    return out;
}

void FileList::clear()
{
    m_order.clear();
    m_paths.clear();
}
