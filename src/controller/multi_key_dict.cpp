/*
 * m_count holds the total number of texts under all keys, kept in step by add and remove, so
 * size() needs no walk over the map.
 */
#include "multi_key_dict.h"

void MultiKeyDict::add(int key, const QString &value)
{
    m_data[key].append(value);
    ++m_count;
}

QStringList MultiKeyDict::values() const
{
    QStringList out;
    out.reserve(m_count);
    for (const auto &[key, texts] : m_data)
        out += texts;
    return out;
}

QList<int> MultiKeyDict::keys() const
{
    QList<int> out;
    out.reserve(qsizetype(m_data.size()));
    for (const auto &entry : m_data)
        out.append(entry.first);
    return out;
}

void MultiKeyDict::remove(int key)
{
    auto it = m_data.find(key);
    if (it == m_data.end())
        return;
    // The key's text count comes off before the erase; three texts under one key lower m_count by
    // 3.
    m_count -= it->second.size();
    m_data.erase(it);
}

bool MultiKeyDict::contains_value(const QString &value) const
{
    for (const auto &entry : m_data)
        if (entry.second.contains(value))
            return true;
    return false;
}
