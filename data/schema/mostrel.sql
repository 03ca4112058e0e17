-- Mostrel database: creates every table of a new database at schema version 40,
-- data-maintenance level 3, together with the rows the program expects to find
-- (placeholder rows, the operation catalogue, code lists, VAT rates, countries,
-- units and the version rows of table settings).
--
-- Load it into an empty database, one statement at a time, on a connection that
-- uses SET NAMES utf8. Several tables refer to each other (a partner names its
-- bank account and the account names its partner), so foreign-key checks are
-- off while the tables and their first rows are made and on again at the end.
--
-- Id 1 of stranka, sorta, tipizacija, kosovnica, artikel, serija, model, iban,
-- banka, bizpisek, host and glavna is a placeholder that stands for "none".

SET NAMES utf8;
SET FOREIGN_KEY_CHECKS=0;

-- ---------------------------------------------------------------- system

CREATE TABLE `settings` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(64) NOT NULL,
  `val_s` text,
  `val_i` int(11) DEFAULT NULL,
  UNIQUE KEY `ime` (`ime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Column order matters: the catalogue is extended with positional INSERTs.
CREATE TABLE `opravilo` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(128) DEFAULT NULL,
  `tabela` varchar(64) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `host` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `hostname` varchar(256) DEFAULT '',
  `address` varchar(256) DEFAULT '',
  `hash` varchar(256) DEFAULT '',
  `active` tinyint(1) NOT NULL DEFAULT '1',
  PRIMARY KEY (`id`),
  KEY `hash` (`hash`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `glavna` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `opravilo` int(11) NOT NULL,
  `datum` datetime NOT NULL,
  `dt` datetime NOT NULL,
  `opomba` text,
  `stranka` int(11) DEFAULT '1',
  `host` int(11) DEFAULT '1',
  PRIMARY KEY (`id`),
  KEY `opravilo` (`opravilo`),
  KEY `stranka` (`stranka`),
  KEY `host` (`host`),
  CONSTRAINT `glavna_ibfk_1` FOREIGN KEY (`opravilo`) REFERENCES `opravilo` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `glavna_ibfk_2` FOREIGN KEY (`stranka`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `glavna_ibfk_3` FOREIGN KEY (`host`) REFERENCES `host` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- partners and master data

CREATE TABLE `drzava` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(128) DEFAULT NULL,
  `kratica` varchar(8) DEFAULT NULL,
  `eu` int(11) NOT NULL DEFAULT '0',
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- The post-office form writes only stevilka and ime, so a new row needs a
-- country of its own: the home country.
CREATE TABLE `posta` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `stevilka` varchar(64) NOT NULL,
  `ime` text,
  `drzava` int(11) NOT NULL DEFAULT '185',
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `posta_ibfk_1` FOREIGN KEY (`drzava`) REFERENCES `drzava` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `stranka` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(100) NOT NULL,
  `dolgoime` text,
  `ulica` varchar(128) DEFAULT NULL,
  `hisnast` varchar(32) DEFAULT NULL,
  `hisnastdod` varchar(8) DEFAULT NULL,
  `naselje` varchar(128) DEFAULT NULL,
  `postnast` varchar(128) DEFAULT NULL,
  `postaime` varchar(128) DEFAULT NULL,
  `drzava` int(11) NOT NULL,
  `telefon` varchar(20) DEFAULT NULL,
  `telefon2` varchar(20) DEFAULT NULL,
  `mobi` varchar(30) DEFAULT NULL,
  `faks` varchar(20) DEFAULT NULL,
  `email` varchar(256) DEFAULT NULL,
  `web` varchar(256) DEFAULT NULL,
  `rokplacila` int(11) DEFAULT '0',
  `popust` double DEFAULT '0',
  `davcna` varchar(20) DEFAULT NULL,
  `tipdavka` int(11) DEFAULT NULL,
  `tipstranke` int(11) DEFAULT NULL,
  `maticna` varchar(20) DEFAULT NULL,
  `iban` int(11) DEFAULT 1,
  `kmgmid` varchar(64) DEFAULT NULL,
  `gln` varchar(64) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `ime` (`ime`),
  CONSTRAINT `stranka_ibfk_1` FOREIGN KEY (`drzava`) REFERENCES `drzava` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `stranka_ibfk_2` FOREIGN KEY (`iban`) REFERENCES `iban` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `banka` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `stranka` int(11) NOT NULL DEFAULT '1',
  `swift` varchar(64) NOT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `swift` (`swift`),
  CONSTRAINT `banka_ibfk_1` FOREIGN KEY (`stranka`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `iban` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `stranka` int(11) NOT NULL DEFAULT '1',
  `banka` int(11) NOT NULL DEFAULT '1',
  `iban` varchar(64) NOT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `iban` (`iban`),
  CONSTRAINT `iban_ibfk_1` FOREIGN KEY (`stranka`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `iban_ibfk_2` FOREIGN KEY (`banka`) REFERENCES `banka` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `ddv` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `opis` varchar(256) DEFAULT NULL,
  `stopnja` decimal(6,2) NOT NULL DEFAULT '0.00',
  `tip` int(11) NOT NULL DEFAULT '0',
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Column order matters: clauses are added with positional INSERTs.
CREATE TABLE `ddv_klavzule` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `besedilo` text,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- The variety browser draws the colour of column 4, so id, sorta, okrajsano
-- and barva stay the first four columns. barva is ARGB as a signed 32-bit value.
CREATE TABLE `sorta` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `sorta` varchar(128) DEFAULT NULL,
  `okrajsano` varchar(32) DEFAULT NULL,
  `barva` int(11) NOT NULL DEFAULT '0',
  `tip` int(11) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `parcela` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(35) NOT NULL,
  `vinogradnik` int(11) DEFAULT NULL,
  `gerkpid` text DEFAULT NULL,
  `drzava` int(11) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `parcela_ibfk_1` FOREIGN KEY (`vinogradnik`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `parcela_ibfk_2` FOREIGN KEY (`drzava`) REFERENCES `drzava` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- units, qualities, bottles

-- quantity is a bit set of what a unit measures: 1 mass, 2 volume,
-- 4 mass per volume, 8 ratio, 16 time, 32 volume percent, 64 count,
-- 128 area, 256 sugar degrees, 512 length. SI is the factor to the SI unit
-- (a litre is 0.001 m3).
CREATE TABLE `enota` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(32) DEFAULT NULL,
  `quantity` int(11) NOT NULL DEFAULT '0',
  `SI` double NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kvaliteta` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(64) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `model` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(64) DEFAULT NULL,
  `volumen` double DEFAULT '0',
  `enota` int(11) DEFAULT '7',
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- cellar

CREATE TABLE `klet` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(128) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `tipizacija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `sorta` int(11) NOT NULL DEFAULT '1',
  `letnik` int(11) DEFAULT NULL,
  `posoda` int(11) DEFAULT NULL,
  `kvaliteta` int(11) NOT NULL DEFAULT '2',
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `tipizacija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `tipizacija_ibfk_2` FOREIGN KEY (`sorta`) REFERENCES `sorta` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `tipizacija_ibfk_3` FOREIGN KEY (`kvaliteta`) REFERENCES `kvaliteta` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `posoda` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `klet` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `pozx` double NOT NULL DEFAULT '0',
  `pozy` double NOT NULL DEFAULT '0',
  `pozz` int(11) NOT NULL DEFAULT '0',
  `oznaka` varchar(128) DEFAULT NULL,
  `tipizacija` int(11) DEFAULT NULL,
  `cena` double DEFAULT '0',
  `ddv` int(11) DEFAULT NULL,
  `tip` int(11) NOT NULL DEFAULT '2',
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `posoda_ibfk_1` FOREIGN KEY (`klet`) REFERENCES `klet` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `posoda_ibfk_2` FOREIGN KEY (`ddv`) REFERENCES `ddv` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `posoda_ibfk_3` FOREIGN KEY (`tipizacija`) REFERENCES `tipizacija` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `prenosposode` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `posoda` int(11) DEFAULT NULL,
  `klet` int(11) DEFAULT NULL,
  `smer` int(11) DEFAULT NULL,
  `oznaka` text,
  `volumen` double DEFAULT NULL,
  `cena` double DEFAULT NULL,
  `tip` int(11) DEFAULT NULL,
  CONSTRAINT `prenosposode_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `prenosposode_ibfk_2` FOREIGN KEY (`posoda`) REFERENCES `posoda` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `prenosposode_ibfk_3` FOREIGN KEY (`klet`) REFERENCES `klet` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- A wine is found by (parcela, sorta, letnik); the program writes 0 for a
-- missing plot or variety, so these columns carry no foreign keys.
CREATE TABLE `vino` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `parcela` int(11) DEFAULT NULL,
  `sorta` int(11) DEFAULT NULL,
  `letnik` int(11) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `parcela_sorta_letnik` (`parcela`,`sorta`,`letnik`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `zaloga` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `posoda` int(11) NOT NULL,
  `vino` int(11) NOT NULL,
  `volumen` double NOT NULL DEFAULT '0',
  KEY `posoda` (`posoda`),
  KEY `vino` (`vino`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `pretok` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `posoda` int(11) NOT NULL,
  `vino` int(11) NOT NULL,
  `smer` int(11) NOT NULL,
  `volumen` double NOT NULL,
  `active` tinyint(1) NOT NULL DEFAULT '1',
  PRIMARY KEY (`id`),
  KEY `glavna` (`glavna`),
  KEY `posoda` (`posoda`),
  KEY `vino` (`vino`),
  CONSTRAINT `pretok_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `pretok_ibfk_2` FOREIGN KEY (`posoda`) REFERENCES `posoda` (`id`),
  CONSTRAINT `pretok_ibfk_3` FOREIGN KEY (`vino`) REFERENCES `vino` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kalo` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `vino` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  KEY `glavna` (`glavna`),
  KEY `vino` (`vino`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `trgatev` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `vino` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `trgatev_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `trgatev_ibfk_2` FOREIGN KEY (`vino`) REFERENCES `vino` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `vinopravilo` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `posoda` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `vino` int(11) DEFAULT NULL,
  KEY `glavna` (`glavna`),
  KEY `vino` (`vino`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `starovino` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `vino` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `glavna` (`glavna`),
  KEY `vino` (`vino`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `razknjizenjevino` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) NOT NULL,
  `vino` int(11) NOT NULL,
  `volumen` double NOT NULL,
  CONSTRAINT `razknjizenjevino_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `razknjizenjevino_ibfk_2` FOREIGN KEY (`vino`) REFERENCES `vino` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- treatments and analyses

CREATE TABLE `sredstvo` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(100) NOT NULL,
  `opis` text,
  `tip` int(11) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- The treatment forms store unit 0 when no unit was ever chosen, so the unit
-- column e_kolicina is not tied to enota: such a treatment is still recorded.
CREATE TABLE `sladkanje` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `sladkanje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `sladkanje_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `ciscenje` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `ciscenje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `ciscenje_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kvasovke` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `kvasovke_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `kvasovke_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `encimi` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `encimi_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `encimi_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `zascita` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `zascita_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `zascita_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `filtracija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `opis` text,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `filtracija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `filtracija_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `korekcija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `korekcija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `korekcija_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `stabilizacija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `stabilizacija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `stabilizacija_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `maceracija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `sredstvo` int(11) DEFAULT NULL,
  `kolicina` double DEFAULT NULL,
  `e_kolicina` int(11) DEFAULT NULL,
  `opis` text,
  `volumen` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `maceracija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `maceracija_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Column order follows the analysis record.
CREATE TABLE `analiza` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `gostota` double DEFAULT NULL,
  `e_gostota` int(11) DEFAULT NULL,
  `alkohol` double DEFAULT NULL,
  `e_alkohol` int(11) DEFAULT NULL,
  `salkohol` double DEFAULT NULL,
  `e_salkohol` int(11) DEFAULT NULL,
  `ekstrakt` double DEFAULT NULL,
  `e_ekstrakt` int(11) DEFAULT NULL,
  `rsladkor` double DEFAULT NULL,
  `e_rsladkor` int(11) DEFAULT NULL,
  `ekstraktbs` double DEFAULT NULL,
  `e_ekstraktbs` int(11) DEFAULT NULL,
  `skis` double DEFAULT NULL,
  `e_skis` int(11) DEFAULT NULL,
  `hkis` double DEFAULT NULL,
  `e_hkis` int(11) DEFAULT NULL,
  `nkis` double DEFAULT NULL,
  `e_nkis` int(11) DEFAULT NULL,
  `ph` double DEFAULT NULL,
  `prosto` double DEFAULT NULL,
  `e_prosto` int(11) DEFAULT NULL,
  `szveplo` double DEFAULT NULL,
  `e_szveplo` int(11) DEFAULT NULL,
  `pepel` double DEFAULT NULL,
  `e_pepel` int(11) DEFAULT NULL,
  `drugo` text,
  `ocena` double DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  `odlocba` text DEFAULT NULL,
  `datumodlocba` text DEFAULT NULL,
  CONSTRAINT `analiza_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- batches and bottling

CREATE TABLE `serija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(128) DEFAULT NULL,
  `letnik` int(11) DEFAULT NULL,
  `stevilo` int(11) DEFAULT '0',
  `sorta` int(11) DEFAULT NULL,
  `model` int(11) DEFAULT NULL,
  `kvaliteta` int(11) DEFAULT NULL,
  `datum` datetime DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kompozicija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `serija` int(11) DEFAULT NULL,
  `vino` int(11) DEFAULT NULL,
  `posoda` int(11) DEFAULT NULL,
  `volumen` decimal(14,2) DEFAULT NULL,
  KEY `serija` (`serija`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `steklenicenje` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `serija` int(11) DEFAULT NULL,
  `skladisce` int(11) DEFAULT NULL,
  `stevilo` int(11) DEFAULT NULL,
  `artikel` int(11) DEFAULT NULL,
  KEY `glavna` (`glavna`),
  KEY `serija` (`serija`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- warehouse and articles

CREATE TABLE `tip` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(128) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `artikel` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(256) DEFAULT NULL,
  `link` int(11) DEFAULT '1',
  `link2` int(11) NOT NULL DEFAULT '0',
  `cena` double DEFAULT '0',
  `ddv` int(11) DEFAULT NULL,
  `enota` int(11) DEFAULT NULL,
  `tip` int(11) DEFAULT NULL,
  `parent` int(11) DEFAULT '1',
  `datumkreiranja` datetime DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `link` (`link`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `skladisce` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(128) DEFAULT NULL,
  `konsig` int(11) DEFAULT '1',
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `hramba` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `skladisce` int(11) DEFAULT NULL,
  `artikel` int(11) DEFAULT NULL,
  `kosovnica` int(11) DEFAULT '0',
  `stevilo` int(11) DEFAULT '0',
  `pozx` int(11) DEFAULT '0',
  `pozy` int(11) DEFAULT '0',
  `pozz` int(11) DEFAULT '0',
  `active` int(11) DEFAULT '1',
  KEY `skladisce_artikel` (`skladisce`,`artikel`),
  KEY `artikel` (`artikel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `prenos` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  `hramba` int(11) NOT NULL,
  `smer` int(11) NOT NULL,
  `kolicina` double NOT NULL,
  CONSTRAINT `prenos_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `prenos_ibfk_2` FOREIGN KEY (`hramba`) REFERENCES `hramba` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `prepakiranje` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `artprej` int(11) DEFAULT '1',
  `artpo` int(11) DEFAULT '1',
  `sklprej` int(11) DEFAULT '1',
  `sklpo` int(11) DEFAULT '1',
  `stprej` int(11) NOT NULL DEFAULT '0',
  `stpo` int(11) NOT NULL DEFAULT '0',
  PRIMARY KEY (`id`),
  KEY `glavna` (`glavna`),
  KEY `artprej` (`artprej`),
  KEY `artpo` (`artpo`),
  KEY `sklprej` (`sklprej`),
  KEY `sklpo` (`sklpo`),
  CONSTRAINT `prepakiranje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `prepakiranje_ibfk_2` FOREIGN KEY (`artprej`) REFERENCES `artikel` (`id`),
  CONSTRAINT `prepakiranje_ibfk_3` FOREIGN KEY (`artpo`) REFERENCES `artikel` (`id`),
  CONSTRAINT `prepakiranje_ibfk_4` FOREIGN KEY (`sklprej`) REFERENCES `skladisce` (`id`),
  CONSTRAINT `prepakiranje_ibfk_5` FOREIGN KEY (`sklpo`) REFERENCES `skladisce` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `razknjizenje` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) NOT NULL,
  `artikel` int(11) NOT NULL,
  `kolicina` double NOT NULL,
  CONSTRAINT `razknjizenje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),
  CONSTRAINT `razknjizenje_ibfk_2` FOREIGN KEY (`artikel`) REFERENCES `artikel` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Detail table of the article stock increase; the journal texts look for its
-- rows by glavna.
CREATE TABLE `starezaloge` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT NULL,
  KEY `glavna` (`glavna`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kosovnica` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `active` int(11) NOT NULL DEFAULT '1',
  CONSTRAINT `kosovnica_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `pkosovnica` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `kosovnica` int(11) NOT NULL DEFAULT '1',
  `artikel` int(11) NOT NULL DEFAULT '1',
  `stevilo` double NOT NULL,
  CONSTRAINT `pkosovnica_ibfk_1` FOREIGN KEY (`kosovnica`) REFERENCES `kosovnica` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `pkosovnica_ibfk_2` FOREIGN KEY (`artikel`) REFERENCES `artikel` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- documents

-- Dates are written by the program as "%Y-%m-%d" or "%Y-%m-%d %H:%M:%S".
-- glavna stays 0 until the document is issued.
CREATE TABLE `racun` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `glavna` int(11) DEFAULT '0',
  `leto` int(11) DEFAULT NULL,
  `zaporedna` int(11) DEFAULT '0',
  `tip` int(11) DEFAULT '0',
  `blagajna` int(11) DEFAULT NULL,
  `oznaka` varchar(256) DEFAULT NULL,
  `dobavnica` varchar(256) DEFAULT NULL,
  `narocilnica` varchar(256),
  `datum` datetime DEFAULT NULL,
  `datumopravila` datetime DEFAULT NULL,
  `datumvalute` datetime DEFAULT NULL,
  `datumprejeto` datetime DEFAULT NULL,
  `avtor` int(11) DEFAULT NULL,
  `kupecracun` int(11) DEFAULT NULL,
  `nacinplacila` int(11) DEFAULT NULL,
  `kupecdostava` int(11) DEFAULT NULL,
  `nacindostave` int(11) DEFAULT NULL,
  `popust` double DEFAULT '0',
  `besedilo` text,
  `status` int(11) DEFAULT '0',
  `placanavrednost` double DEFAULT '0',
  `datumplacila` datetime DEFAULT NULL,
  `seznamplacil` text,
  `opombaplacila` text,
  `fubprem` int(11) DEFAULT '0',
  `sklic` varchar(200) DEFAULT NULL,
  `metoda` int(11) DEFAULT '1',
  `kopija` int(11) DEFAULT '0',
  `AcctSvcrRef` text,
  KEY `glavna` (`glavna`),
  KEY `tip_leto` (`tip`,`leto`),
  KEY `leto` (`leto`),
  KEY `tip_datumopravila` (`tip`,`datumopravila`),
  KEY `tip_datumprejeto` (`tip`,`datumprejeto`),
  KEY `tip_datum` (`tip`,`datum`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `postavka` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `racun` int(11) NOT NULL,
  `tip` int(11) DEFAULT '1',
  `artikel` int(11) NOT NULL,
  `link` int(11),
  `ident` tinytext,
  `opis` text,
  `kolicina` double DEFAULT NULL,
  `enota` varchar(10) DEFAULT NULL,
  `cena` double DEFAULT NULL,
  `popust` double DEFAULT NULL,
  `ddv` int(11) DEFAULT NULL,
  KEY `link` (`link`),
  CONSTRAINT `postavka_ibfk_1` FOREIGN KEY (`racun`) REFERENCES `racun` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `postavka_ibfk_2` FOREIGN KEY (`artikel`) REFERENCES `artikel` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `postavka_ibfk_3` FOREIGN KEY (`ddv`) REFERENCES `ddv` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `racunstatus` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ime` varchar(64) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Column order matters: methods are added with positional INSERTs.
CREATE TABLE `nacinplacila` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(64) DEFAULT NULL,
  `furs` int(11) DEFAULT '0',
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `nacindostave` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(64) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `opomin` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `glavna` int(11) NOT NULL DEFAULT '1',
  `oznaka` varchar(256) DEFAULT NULL,
  `stroski` double DEFAULT NULL,
  `obresti` double DEFAULT '0',
  `datum` datetime DEFAULT NULL,
  `rok` datetime DEFAULT NULL,
  `opomba1` longtext,
  `opomba2` longtext,
  PRIMARY KEY (`id`),
  KEY `glavna` (`glavna`),
  CONSTRAINT `opomin_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `opominpostavke` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `opomin` int(11) NOT NULL DEFAULT '1',
  `racun` int(11) NOT NULL DEFAULT '1',
  `znesek` double DEFAULT NULL,
  `placano` double DEFAULT NULL,
  CONSTRAINT `opominpostavke_ibfk_1` FOREIGN KEY (`opomin`) REFERENCES `opomin` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `opominpostavke_ibfk_2` FOREIGN KEY (`racun`) REFERENCES `racun` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `zakljucek` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `tip` int(11) NOT NULL DEFAULT '1',
  `avtor` int(11) NOT NULL DEFAULT '1',
  `poslovni` int(11) NOT NULL DEFAULT '1',
  `blagajna` int(11) NOT NULL DEFAULT '1',
  `znesek` double DEFAULT NULL,
  `placano` double DEFAULT NULL,
  `datum` datetime DEFAULT NULL,
  `opomba` text,
  CONSTRAINT `zakljucek_ibfk_1` FOREIGN KEY (`avtor`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `zakljucek_ibfk_2` FOREIGN KEY (`poslovni`) REFERENCES `fubprem` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `zakljucek_ibfk_3` FOREIGN KEY (`blagajna`) REFERENCES `blagajna` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- fiscal verification

-- One row per version of a business premises: a save deactivates the old row
-- and inserts a new one under the same oznakapp.
CREATE TABLE `fubprem` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `taxnumber` varchar(20) DEFAULT NULL,
  `oznakapp` varchar(64) DEFAULT NULL,
  `prijava` int(11) DEFAULT '0',
  `tip` varchar(4) DEFAULT NULL,
  `kataster` varchar(64) DEFAULT NULL,
  `stavba` varchar(64) DEFAULT NULL,
  `delstavbe` varchar(64) DEFAULT NULL,
  `ulica` varchar(128) DEFAULT NULL,
  `hisna` varchar(32) DEFAULT NULL,
  `hisnadodatno` varchar(32) DEFAULT NULL,
  `obcina` varchar(128) DEFAULT NULL,
  `mesto` varchar(128) DEFAULT NULL,
  `postna` varchar(32) DEFAULT NULL,
  `veljava` datetime DEFAULT NULL,
  `opombe` text,
  `mesid` int(11) DEFAULT '0',
  `status` int(11) DEFAULT '0',
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `oznakapp` (`oznakapp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `blagajna` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` varchar(64) DEFAULT NULL,
  `opis` varchar(256) DEFAULT NULL,
  `prostor` int(11) DEFAULT NULL,
  `active` int(11) NOT NULL DEFAULT '1',
  KEY `prostor` (`prostor`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- datetime_r keeps the reply's time as the service sent it (fractions of a
-- second and a zone suffix included).
CREATE TABLE `fumessage` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `uuid` varchar(36) DEFAULT NULL,
  `datetime` datetime DEFAULT NULL,
  `datetime_r` varchar(64) DEFAULT NULL,
  `tip2` int(11) DEFAULT NULL,
  `opomba` text
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- A message writes only the columns it has values for; the others keep these
-- defaults.
CREATE TABLE `fuseller` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `taxnumber` varchar(20) DEFAULT NULL,
  `vattaxrateh` decimal(6,2) DEFAULT NULL,
  `vattaxableamounth` decimal(16,2) DEFAULT NULL,
  `vattaxamounth` decimal(16,2) DEFAULT NULL,
  `vattaxratel` decimal(6,2) DEFAULT NULL,
  `vattaxableamountl` decimal(16,2) DEFAULT NULL,
  `vattaxamountl` decimal(16,2) DEFAULT NULL,
  `flatraterate` decimal(6,2) DEFAULT NULL,
  `flatratetaxableamount` decimal(16,2) DEFAULT NULL,
  `flatrateamount` decimal(16,2) DEFAULT NULL,
  `OtherTaxesAmount` decimal(16,2) DEFAULT NULL,
  `ExemptVATTaxableAmount` decimal(16,2) DEFAULT NULL,
  `ReverseVATTaxableAmount` decimal(16,2) DEFAULT NULL,
  `NontaxableAmount` decimal(16,2) DEFAULT NULL,
  `SpecialTaxRulesAmount` decimal(16,2) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- The current row of an invoice is the one with the highest id for its racunid.
CREATE TABLE `fuinvoice` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `taxnumber` varchar(20) DEFAULT NULL,
  `numbstruct` varchar(1) DEFAULT NULL,
  `bpremid` int(11) DEFAULT NULL,
  `edid` varchar(64) DEFAULT NULL,
  `racunid` int(11) DEFAULT NULL,
  `fuID` varchar(128) DEFAULT NULL,
  `skupniznesek` decimal(16,2) DEFAULT NULL,
  `povracila` decimal(16,2) DEFAULT NULL,
  `placilo` decimal(16,2) DEFAULT NULL,
  `invt` varchar(8) DEFAULT NULL,
  `seller` int(11) DEFAULT NULL,
  `seller2` int(11) DEFAULT NULL,
  `OperatorTaxNumber` varchar(20) DEFAULT NULL,
  `ForeignOperator` tinyint(1) DEFAULT '0',
  `ZOI` varchar(64) DEFAULT NULL,
  `QR` varchar(128) DEFAULT NULL,
  `SubsequentSubmit` tinyint(1) DEFAULT '0',
  `ReferenceInvoiceIdentifier` int(11) DEFAULT NULL,
  `ReferenceSBIdentifier` int(11) DEFAULT NULL,
  `opombe` text,
  `mesid` int(11) DEFAULT NULL,
  `EOR` varchar(64) DEFAULT NULL,
  KEY `racunid` (`racunid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Invoices first written in the paper sales book. Nothing in the program writes
-- this table.
CREATE TABLE `fuSBinvoice` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `SetNumber` varchar(2) DEFAULT NULL,
  `SerialNumber` varchar(12) DEFAULT NULL,
  `racunid` int(11) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- bank statements

CREATE TABLE `bizpisek` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `oznaka` text,
  `datum` datetime DEFAULT NULL,
  `datumuvoza` datetime DEFAULT NULL,
  `iban` int(11) DEFAULT 1,
  `oddatum` datetime DEFAULT NULL,
  `dodatum` datetime DEFAULT NULL,
  KEY `oznaka` (`oznaka`(64)),
  CONSTRAINT `bizpisek_ibfk_1` FOREIGN KEY (`iban`) REFERENCES `iban` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `transakcija` (
  `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `bizpisek` int(11) NOT NULL DEFAULT '1',
  `racun` int(11) DEFAULT NULL,
  `oznaka` varchar(256),
  `datum` datetime DEFAULT NULL,
  `sklic` varchar(128),
  `dobro` double NOT NULL DEFAULT '0',
  `breme` double NOT NULL DEFAULT '0',
  `iban` int(11) DEFAULT 1,
  `active` int(11) NOT NULL DEFAULT '1',
  `refbanke` varchar(128) DEFAULT NULL,
  `stran` int(11) DEFAULT NULL,
  `zavrnjeno` int(11) DEFAULT NULL,
  CONSTRAINT `transakcija_ibfk_1` FOREIGN KEY (`iban`) REFERENCES `iban` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `transakcija_ibfk_2` FOREIGN KEY (`bizpisek`) REFERENCES `bizpisek` (`id`) ON UPDATE CASCADE,
  CONSTRAINT `transakcija_ibfk_3` FOREIGN KEY (`racun`) REFERENCES `racun` (`id`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- ---------------------------------------------------------------- rows every database starts with

INSERT INTO `settings` (`ime`,`val_s`,`val_i`) VALUES
('dbversion','',41),
('dbmanteinance','',3);

-- Operation catalogue. tabela names the detail table whose rows carry the
-- journal row in their column glavna ('glavna': no detail table). Ids 13 and
-- 25 are not used.
INSERT INTO `opravilo` (`id`,`ime`,`tabela`,`active`) VALUES
(1,'Trgatev','trgatev',1),
(2,'Sladkanje','sladkanje',1),
(3,'Čiščenje','ciscenje',1),
(4,'Kvasovke','kvasovke',1),
(5,'Encimi','encimi',1),
(6,'Pretok','pretok',1),
(7,'Zaščita','zascita',1),
(8,'Filtracija','filtracija',1),
(9,'Korekcija','korekcija',1),
(10,'Stabilizacija','stabilizacija',1),
(11,'Stekleničenje','steklenicenje',1),
(12,'Kalo','kalo',1),
(14,'Račun','racun',1),
(15,'Ponudba','racun',0),
(16,'Analiza','analiza',1),
(17,'Konsignacija','konsignacija',0),
(18,'Prenos posode','prenosposode',1),
(19,'Prenos serije','prenosserije',0),
(20,'Prepakiranje','prepakiranje',1),
(21,'Prejeti račun','racun',1),
(22,'Drugi izdani račun','racun',1),
(23,'Razknjiženje','razknjizenje',1),
(24,'Prevzem','prevzem',0),
(26,'Vnos vina','starovino',1),
(27,'Vnos zaloge artikla','starezaloge',1),
(28,'Maceracija','maceracija',1),
(29,'Prenos artikla','prenos',1),
(30,'Nega vina','vinopravilo',1),
(31,'Razknjiženje vina','razknjizenjevino',1),
(32,'Bremepis','racun',1),
(33,'Terjatev/Obveznost','racun',1),
(34,'Tipizacija','tipizacija',1),
(35,'Opomin','opomin',1),
(36,'Kosovnica','kosovnica',1),
(37,'Prenos podatkov','glavna',1);

-- Article types (1 to 4) and document line kinds. The article forms offer the
-- active types below 4.
INSERT INTO `tip` (`id`,`ime`,`active`) VALUES
(1,'Nedoločeno',1),
(2,'Steklenica',1),
(3,'Drugo',1),
(4,'Odprto vino',1),
(5,'Storitev',1),
(6,'Prosto',1),
(7,'Samoobdavčitev',1),
(101,'Splošni stroški',1),
(102,'Stroški storitev',1),
(103,'Potrošni material za dejavnost',1),
(104,'Drobni inventar',1),
(105,'Stroški gospodinjstva',1),
(106,'Stroški zavarovanja',1),
(107,'Oprema',1),
(108,'Prispevki SPIS',1),
(109,'Prispevki ZZ',1),
(110,'Plače neto',1),
(111,'Akontacija dohodnine',1),
(112,'Materialni stroški',1),
(113,'Oprostitve blago',1),
(114,'Oprostitve storitev',1),
(115,'Nepremičnine',1),
(116,'Oprostitve nepremičnine',1),
(117,'Stroški reprezentance',1),
(118,'Prejeta samoobdavčitev',1);

-- Payment methods: the caption is the translation of "NP_" + oznaka. furs
-- marks the methods whose invoices go through fiscal verification. Giro (4)
-- is not offered: neither cash-register closing covers it.
INSERT INTO `nacinplacila` (`id`,`oznaka`,`furs`,`active`) VALUES
(1,'Cek',1,1),
(2,'Gotovina',1,1),
(3,'Kartica',1,1),
(4,'Ziro',0,0),
(5,'TRR',0,1),
(6,'ERacun',0,1),
(7,'Kompenzacija',0,1);

-- Delivery methods: the caption is the translation of "ND_" + oznaka. New
-- documents get 5.
INSERT INTO `nacindostave` (`id`,`oznaka`,`active`) VALUES
(1,'Posta',1),
(2,'Kurir',1),
(3,'Dostava',1),
(4,'Prevoznik',1),
(5,'Osebno',1);

-- Document statuses: the caption is the translation of "RacunStatus_" + ime.
-- Every status the program sets has a row, so each one has a caption.
INSERT INTO `racunstatus` (`id`,`ime`,`active`) VALUES
(10,'not issued',1),
(20,'issuing',1),
(26,'storno',1),
(30,'issued',1),
(40,'confirmed',1),
(41,'issued unconfirmed',1),
(50,'partially paid',1),
(51,'partially paid unconfirmed',1),
(60,'paid',1),
(61,'paid unconfirmed',1);

-- VAT rates. tip: 1 to 3 domestic rates, 4 buyer registered for VAT in another
-- EU country, 5 buyer outside the EU, 6 company not registered for VAT,
-- 7 exempt supplies. The forms take the first active rate of a kind.
INSERT INTO `ddv` (`id`,`opis`,`stopnja`,`tip`,`active`) VALUES
(1,'Splošna stopnja',20.0,1,0),
(3,'Znižana stopnja',9.5,2,1),
(4,'Pavšalno nadomestilo',8.0,3,1),
(5,'Izvoz izven EU',0.0,5,1),
(6,'Dobava v EU',0.0,4,1),
(7,'Splošna stopnja',22.0,1,1),
(9,'Znižana stopnja',8.5,2,0),
(10,'Izvoz izven EU',0.0,5,0),
(11,'Ni DDV zavezanec',0.0,6,1),
(12,'Oprostitve',0.0,7,1);

-- Clauses 1, 2 and 4 have fixed roles: sale to a VAT-registered buyer in
-- another EU country, sale outside the EU, and the note of a VAT correction.
INSERT INTO `ddv_klavzule` (`id`,`besedilo`,`active`) VALUES
(1,'Oproščeno plačila DDV po 1. točki prvega odstavka 46. člena ZDDV-1.',1),
(2,'Oproščeno plačila DDV po 1. točki prvega odstavka 52. člena ZDDV-1.',1),
(4,'DDV smo popravili dne _____________________',1);

-- Units. 7 is the litre of bottle models and vessel wine, 32 the piece of
-- bottled articles.
INSERT INTO `enota` (`id`,`oznaka`,`quantity`,`SI`) VALUES
(1,'g',1,0.001),
(2,'kg',1,1),
(3,'mg',1,0.000001),
(4,'dag',1,0.01),
(5,'t',1,1000),
(6,'ml',2,0.000001),
(7,'l',2,0.001),
(8,'dl',2,0.0001),
(9,'hl',2,0.1),
(10,'m3',2,1),
(11,'g/l',4,1),
(12,'mg/l',4,0.001),
(13,'g/hl',4,0.01),
(14,'kg/hl',4,10),
(15,'kg/l',4,1000),
(16,'g/cm3',4,1000),
(17,'%',8,0.01),
(18,'‰',8,0.001),
(19,'ml/l',8,0.001),
(20,'ml/hl',8,0.00001),
(21,'vol %',32,0.01),
(22,'°Oe',256,1),
(23,'°Brix',256,1),
(24,'°KMW',256,1),
(25,'ha',128,10000),
(26,'a',128,100),
(27,'m2',128,1),
(28,'h',16,3600),
(29,'km',512,1000),
(30,'m',512,1),
(31,'kpl',64,1),
(32,'kos',64,1),
(33,'steklenica',64,1),
(34,'zaboj',64,1),
(35,'karton',64,1),
(36,'paleta',64,1);

-- Wine qualities. 2 is the quality of a new typing, 1 with a generic variety
-- marks table wine without a variety label.
INSERT INTO `kvaliteta` (`id`,`oznaka`,`active`) VALUES
(1,'Namizno',1),
(2,'Kakovostno',1),
(3,'Vrhunsko',1),
(4,'Deželno',1),
(5,'PTP',1);

-- 1: no variety. 2 and 3: white and red wine without a variety of their own.
INSERT INTO `sorta` (`id`,`sorta`,`okrajsano`,`barva`,`tip`,`active`) VALUES
(1,'','',0,2,0),
(2,'Belo','BEL',16777011,1,1),
(3,'Rdeče','RDE',13369344,0,1);

INSERT INTO `model` (`id`,`oznaka`,`volumen`,`enota`,`active`) VALUES
(1,'',0,7,0);

INSERT INTO `serija` (`id`,`oznaka`,`letnik`,`stevilo`,`sorta`,`model`,`kvaliteta`,`datum`,`active`) VALUES
(1,'',0,0,1,1,1,NOW(),0);

-- The article of free document lines.
INSERT INTO `artikel` (`id`,`ime`,`link`,`link2`,`cena`,`ddv`,`enota`,`tip`,`parent`,`datumkreiranja`,`active`) VALUES
(1,'',1,0,0,7,32,1,0,NOW(),0);

-- Countries: 185 is the home country.
INSERT INTO `drzava` (`id`,`ime`,`kratica`,`eu`,`active`) VALUES
(1,'ANDORA','AD',0,1),
(2,'ZDRUŽENI ARABSKI EMIRATI','AE',0,1),
(3,'AFGANISTAN','AF',0,1),
(4,'ANTIGVA IN BARBUDA','AG',0,1),
(5,'ANGVILA','AI',0,1),
(6,'ALBANIJA','AL',0,1),
(7,'ARMENIJA','AM',0,1),
(8,'ANGOLA','AO',0,1),
(9,'ANTARKTIKA','AQ',0,1),
(10,'ARGENTINA','AR',0,1),
(11,'AMERIŠKA SAMOA','AS',0,1),
(12,'AVSTRIJA','AT',1,1),
(13,'AVSTRALIJA','AU',0,1),
(14,'ARUBA','AW',0,1),
(15,'ÅLANDSKO OTOČJE','AX',0,1),
(16,'AZERBAJDŽAN','AZ',0,1),
(17,'BOSNA IN HERCEGOVINA','BA',0,1),
(18,'BARBADOS','BB',0,1),
(19,'BANGLADEŠ','BD',0,1),
(20,'BELGIJA','BE',1,1),
(21,'BURKINA FASO','BF',0,1),
(22,'BOLGARIJA','BG',1,1),
(23,'BAHRAJN','BH',0,1),
(24,'BURUNDI','BI',0,1),
(25,'BENIN','BJ',0,1),
(26,'SAINT BARTHÉLEMY','BL',0,1),
(27,'BERMUDA','BM',0,1),
(28,'BRUNEJ','BN',0,1),
(29,'BOLIVIJA','BO',0,1),
(30,'BONAIRE, SINT EUSTATIUS IN SABA','BQ',0,1),
(31,'BRAZILIJA','BR',0,1),
(32,'BAHAMI','BS',0,1),
(33,'BUTAN','BT',0,1),
(34,'BOUVETOV OTOK','BV',0,1),
(35,'BOCVANA','BW',0,1),
(36,'BELORUSIJA','BY',0,1),
(37,'BELIZE','BZ',0,1),
(38,'KANADA','CA',0,1),
(39,'KOKOSOVI OTOKI','CC',0,1),
(40,'DEMOKRATIČNA REPUBLIKA KONGO','CD',0,1),
(41,'SREDNJEAFRIŠKA REPUBLIKA','CF',0,1),
(42,'KONGO','CG',0,1),
(43,'ŠVICA','CH',0,1),
(44,'SLONOKOŠČENA OBALA','CI',0,1),
(45,'COOKOVI OTOKI','CK',0,1),
(46,'ČILE','CL',0,1),
(47,'KAMERUN','CM',0,1),
(48,'KITAJSKA','CN',0,1),
(49,'KOLUMBIJA','CO',0,1),
(50,'KOSTARIKA','CR',0,1),
(51,'KUBA','CU',0,1),
(52,'ZELENORTSKI OTOKI','CV',0,1),
(53,'ČEŠKA','CZ',1,1),
(54,'CURAÇAO','CW',0,1),
(55,'BOŽIČNI OTOK','CX',0,1),
(56,'CIPER','CY',1,1),
(57,'NEMČIJA','DE',1,1),
(58,'DŽIBUTI','DJ',0,1),
(59,'DANSKA','DK',1,1),
(60,'DOMINIKA','DM',0,1),
(61,'DOMINIKANSKA REPUBLIKA','DO',0,1),
(62,'ALŽIRIJA','DZ',0,1),
(63,'EKVADOR','EC',0,1),
(64,'ESTONIJA','EE',1,1),
(65,'EGIPT','EG',0,1),
(66,'ZAHODNA SAHARA','EH',0,1),
(67,'ERITREJA','ER',0,1),
(68,'ŠPANIJA','ES',1,1),
(69,'ETIOPIJA','ET',0,1),
(70,'FINSKA','FI',1,1),
(71,'FIDŽI','FJ',0,1),
(72,'FALKLANDSKI OTOKI','FK',0,1),
(73,'MIKRONEZIJA','FM',0,1),
(74,'VELIKA BRITANIJA','GB',0,1),
(75,'FERSKI OTOKI','FO',0,1),
(76,'FRANCIJA','FR',1,1),
(77,'GABON','GA',0,1),
(78,'GRENADA','GD',0,1),
(79,'GRUZIJA','GE',0,1),
(80,'FRANCOSKA GVAJANA','GF',0,1),
(81,'GUERNSEY','GG',0,1),
(82,'GANA','GH',0,1),
(83,'GIBRALTAR','GI',0,1),
(84,'GRENLANDIJA','GL',0,1),
(85,'GAMBIJA','GM',0,1),
(86,'GVINEJA','GN',0,1),
(87,'GVADELUP','GP',0,1),
(88,'EKVATORIALNA GVINEJA','GQ',0,1),
(89,'GRČIJA','GR',1,1),
(90,'JUŽNA GEORGIA IN JUŽNI SANDWICHEVI OTOKI','GS',0,1),
(91,'GVATEMALA','GT',0,1),
(92,'HRVAŠKA','HR',1,1),
(93,'GUAM','GU',0,1),
(94,'GVINEJA BISSAU','GW',0,1),
(95,'GVAJANA','GY',0,1),
(96,'HONGKONG','HK',0,1),
(97,'OTOKI HEARD IN MCDONALD','HM',0,1),
(98,'HONDURAS','HN',0,1),
(99,'HAITI','HT',0,1),
(100,'MADŽARSKA','HU',1,1),
(101,'INDONEZIJA','ID',0,1),
(102,'IRSKA','IE',1,1),
(103,'IZRAEL','IL',0,1),
(104,'OTOK MAN','IM',0,1),
(105,'INDIJA','IN',0,1),
(106,'BRITANSKO OZEMLJE V INDIJSKEM OCEANU','IO',0,1),
(107,'IRAK','IQ',0,1),
(108,'IRAN','IR',0,1),
(109,'ISLANDIJA','IS',0,1),
(110,'ITALIJA','IT',1,1),
(111,'JERSEY','JE',0,1),
(112,'JAMAJKA','JM',0,1),
(113,'JORDANIJA','JO',0,1),
(114,'JAPONSKA','JP',0,1),
(115,'KENIJA','KE',0,1),
(116,'KIRGIZISTAN','KG',0,1),
(117,'KAMBODŽA','KH',0,1),
(118,'KIRIBATI','KI',0,1),
(119,'KOMORI','KM',0,1),
(120,'SAINT KITTS IN NEVIS','KN',0,1),
(121,'SEVERNA KOREJA','KP',0,1),
(122,'JUŽNA KOREJA','KR',0,1),
(123,'KUVAJT','KW',0,1),
(124,'KAJMANSKI OTOKI','KY',0,1),
(125,'KAZAHSTAN','KZ',0,1),
(126,'LAOS','LA',0,1),
(127,'LIBANON','LB',0,1),
(128,'SVETA LUCIJA','LC',0,1),
(129,'LIHTENŠTAJN','LI',0,1),
(130,'ŠRILANKA','LK',0,1),
(131,'LIBERIJA','LR',0,1),
(132,'LESOTO','LS',0,1),
(133,'MAKEDONIJA','MK',0,1),
(134,'LITVA','LT',1,1),
(135,'LUKSEMBURG','LU',1,1),
(136,'LATVIJA','LV',1,1),
(137,'LIBIJA','LY',0,1),
(138,'MAROKO','MA',0,1),
(139,'MONAKO','MC',0,1),
(140,'MOLDAVIJA','MD',0,1),
(141,'ČRNA GORA','ME',0,1),
(142,'SAINT MARTIN (FRANCOSKI DEL)','MF',0,1),
(143,'MADAGASKAR','MG',0,1),
(144,'MARSHALLOVI OTOKI','MH',0,1),
(145,'MALI','ML',0,1),
(146,'MJANMAR','MM',0,1),
(147,'MONGOLIJA','MN',0,1),
(148,'MAKAO','MO',0,1),
(149,'SEVERNI MARIANSKI OTOKI','MP',0,1),
(150,'MARTINIK','MQ',0,1),
(151,'MAVRETANIJA','MR',0,1),
(152,'MONTSERRAT','MS',0,1),
(153,'MALTA','MT',1,1),
(154,'MAVRICIJ','MU',0,1),
(155,'MALDIVI','MV',0,1),
(156,'MALAVI','MW',0,1),
(157,'MEHIKA','MX',0,1),
(158,'MALEZIJA','MY',0,1),
(159,'MOZAMBIK','MZ',0,1),
(160,'NAMIBIJA','NA',0,1),
(161,'NOVA KALEDONIJA','NC',0,1),
(162,'NIGER','NE',0,1),
(163,'NORFOLŠKI OTOK','NF',0,1),
(164,'NIGERIJA','NG',0,1),
(165,'NIKARAGVA','NI',0,1),
(166,'NIZOZEMSKA','NL',1,1),
(167,'NORVEŠKA','NO',0,1),
(168,'NEPAL','NP',0,1),
(169,'NAURU','NR',0,1),
(170,'NIUE','NU',0,1),
(171,'NOVA ZELANDIJA','NZ',0,1),
(172,'OMAN','OM',0,1),
(173,'PANAMA','PA',0,1),
(174,'PERU','PE',0,1),
(175,'FRANCOSKA POLINEZIJA','PF',0,1),
(176,'PAPUA NOVA GVINEJA','PG',0,1),
(177,'FILIPINI','PH',0,1),
(178,'PAKISTAN','PK',0,1),
(179,'POLJSKA','PL',1,1),
(180,'SAINT PIERRE IN MIQUELON','PM',0,1),
(181,'PITCAIRNOVI OTOKI','PN',0,1),
(182,'PORTORIKO','PR',0,1),
(183,'PALESTINA','PS',0,1),
(184,'PORTUGALSKA','PT',1,1),
(185,'SLOVENIJA','SI',1,1),
(186,'PALAU','PW',0,1),
(187,'PARAGVAJ','PY',0,1),
(188,'KATAR','QA',0,1),
(189,'RÉUNION','RE',0,1),
(190,'ROMUNIJA','RO',1,1),
(191,'SRBIJA','RS',0,1),
(192,'RUSIJA','RU',0,1),
(193,'RUANDA','RW',0,1),
(194,'SAUDOVA ARABIJA','SA',0,1),
(195,'SOLOMONOVI OTOKI','SB',0,1),
(196,'SEJŠELI','SC',0,1),
(197,'SUDAN','SD',0,1),
(198,'ŠVEDSKA','SE',1,1),
(199,'SINGAPUR','SG',0,1),
(200,'SVETA HELENA, ASCENSION IN TRISTAN DA CUNHA','SH',0,1),
(201,'SVALBARD IN JAN MAYEN','SJ',0,1),
(202,'SLOVAŠKA','SK',1,1),
(203,'SIERRA LEONE','SL',0,1),
(204,'SAN MARINO','SM',0,1),
(205,'SENEGAL','SN',0,1),
(206,'SOMALIJA','SO',0,1),
(207,'SURINAM','SR',0,1),
(208,'JUŽNI SUDAN','SS',0,1),
(209,'SAO TOME IN PRINCIPE','ST',0,1),
(210,'SALVADOR','SV',0,1),
(211,'SINT MAARTEN (NIZOZEMSKI DEL)','SX',0,1),
(212,'SIRIJA','SY',0,1),
(213,'ESVATINI','SZ',0,1),
(214,'TURKS IN CAICOŠKI OTOKI','TC',0,1),
(215,'ZDA','US',0,1),
(216,'ČAD','TD',0,1),
(217,'FRANCOSKA JUŽNA OZEMLJA','TF',0,1),
(218,'TOGO','TG',0,1),
(219,'TAJSKA','TH',0,1),
(220,'TADŽIKISTAN','TJ',0,1),
(221,'TOKELAU','TK',0,1),
(222,'VZHODNI TIMOR','TL',0,1),
(223,'TURKMENISTAN','TM',0,1),
(224,'TUNIZIJA','TN',0,1),
(225,'TONGA','TO',0,1),
(226,'TURČIJA','TR',0,1),
(227,'TRINIDAD IN TABAGO','TT',0,1),
(228,'TUVALU','TV',0,1),
(229,'TAJVAN','TW',0,1),
(230,'TANZANIJA','TZ',0,1),
(231,'UKRAJINA','UA',0,1),
(232,'UGANDA','UG',0,1),
(233,'MANJŠI ODDALJENI OTOKI ZDA','UM',0,1),
(234,'URUGVAJ','UY',0,1),
(235,'UZBEKISTAN','UZ',0,1),
(236,'VATIKAN','VA',0,1),
(237,'SAINT VINCENT IN GRENADINI','VC',0,1),
(238,'VENEZUELA','VE',0,1),
(239,'BRITANSKI DEVIŠKI OTOKI','VG',0,1),
(240,'AMERIŠKI DEVIŠKI OTOKI','VI',0,1),
(241,'VIETNAM','VN',0,1),
(242,'VANUATU','VU',0,1),
(243,'WALLIS IN FUTUNA','WF',0,1),
(244,'SAMOA','WS',0,1),
(245,'JEMEN','YE',0,1),
(246,'MAYOTTE','YT',0,1),
(247,'JUŽNA AFRIKA','ZA',0,1),
(248,'ZAMBIJA','ZM',0,1),
(249,'ZIMBABVE','ZW',0,1);

-- Partner 1 is the default partner and the default user (unknown author of a
-- journal row); being inactive it is never offered as a buyer or supplier.
INSERT INTO `stranka` (`id`,`ime`,`dolgoime`,`ulica`,`hisnast`,`hisnastdod`,`naselje`,`postnast`,`postaime`,`drzava`,`telefon`,`telefon2`,`mobi`,`faks`,`email`,`web`,`rokplacila`,`popust`,`davcna`,`tipdavka`,`tipstranke`,`maticna`,`iban`,`kmgmid`,`gln`,`active`) VALUES
(1,'neznan','neznan','','','','','','',185,'','','','','','',0,0,'',0,1,'',1,'','',0);

INSERT INTO `banka` (`id`,`stranka`,`swift`,`active`) VALUES
(1,1,'',0);

INSERT INTO `iban` (`id`,`stranka`,`banka`,`iban`,`active`) VALUES
(1,1,1,'',0);

INSERT INTO `bizpisek` (`id`,`oznaka`,`datum`,`datumuvoza`,`iban`) VALUES
(1,'','2016-01-01 12:00:00','2016-01-01 12:00:00',1);

INSERT INTO `host` (`id`,`hostname`,`address`,`hash`,`active`) VALUES
(1,'neznan','0.0.0.0','',0);

-- Journal row 1 carries the placeholder typing and bill of materials.
INSERT INTO `glavna` (`id`,`opravilo`,`datum`,`dt`,`opomba`,`stranka`,`host`) VALUES
(1,37,NOW(),NOW(),'Nova baza podatkov',1,1);

-- Typing 1 stands for no typing; new vessels get it.
INSERT INTO `tipizacija` (`id`,`glavna`,`sorta`,`letnik`,`posoda`,`kvaliteta`,`active`) VALUES
(1,1,1,0,0,2,1);

-- Kit ids 0 and 1 both mean no bill of materials.
INSERT INTO `kosovnica` (`id`,`glavna`,`active`) VALUES
(1,1,0);

SET FOREIGN_KEY_CHECKS=1;
