/*
 * Appends the level names of an XML file to the list; a second load adds after the first.
 */
#include "LevelList.h"

#include "XmlReader.h"

void CLevelList::load(const std::string& path) {
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    for (const TiXmlElement* e = document.FirstChildElement("level"); e; e = e->NextSiblingElement("level"))
        names.push_back(xmlread::required(e, "name", "NAME not found near LEVEL tag!"));
}
