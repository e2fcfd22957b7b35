#pragma once

class QDir;

// Shots of the account window (each page; owner and member group views; empty lists; failed
// loads) and of the share-members dialog (people with access and members to add, both hints,
// a failed load), filled by a loopback stand-in for the maker's service.
void saveAccountShots(const QDir &out);
