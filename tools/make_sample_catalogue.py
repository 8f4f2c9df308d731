#!/usr/bin/env python3
# Writes examples/bdcd.txt, the sample catalogue of a fictional shop (Windows-1251, CR LF).
# Run from the repository root.
import random
random.seed(7)
discs = [
 ("Звёздный десант: Осада Титана", "Star Troopers: Siege of Titan", "Стратегия", "Vorive", "Orbital Forge"),
 ("Тайна старого маяка", "The Lighthouse Secret", "Квест, Приключение", "Бука ", "Северный Ветер"),
 ("Гонки по крышам", "Rooftop Racers", "Гонки", "Новый Диск ", "Speedline Games"),
 ("Повелитель драконов", "Dragon Lord", "RPG", "VORIVE ", "Ember Hall"),
 ("Математика для малышей", "Math for Kids", "Обучение, Детская", "КИРИЛЛ И МЕФОДИЙ ", "Учёная сова"),
 ("Космические пазлы", "Space Puzzles", "Пазлы, Логика", "Media World ", "Tinybit"),
 ("Пираты Лазурного моря", "Pirates of the Azure Sea", "Приключение, Экшн", "Руссобит-М ", "Blue Harbor"),
 ("Энциклопедия живой природы", "Wildlife Encyclopedia", "Энциклопедия", "КОМИНФО ", "Природа-Медиа"),
 ("Танковый батальон", "Tank Battalion", "Симуляторы", "vorive", "Iron Track"),
 ("Сборник аркад: Выпуск 3", "Arcade Collection Vol. 3", "Аркады, Сборник", "Magnamedia ", "Retro Lab"),
 ("Ночной экспресс", "Night Express", "Симуляторы", "1С ", "Rail Dream"),
 ("Кот в сапогах", "", "Детская, Мини-игры", "МедиаХауз ", "Сказочный мир"),
 ("Бухгалтерия для дома", "Home Ledger", "Программы", "1С ", "Цифра"),
 ("Орбитальный шутер", "Orbit Shooter", "Скролл-шутер", "NewCom ", "Pixel Rain"),
 ("Затерянный город", "The Lost City", "Квест", "Vorive Publishing ", "Dust & Gold"),
 ("Английский за 30 дней", "English in 30 Days", "Обучение", "ИДДК ", "Лингва"),
 ("Карточный турнир", "Card Tournament", "Карты", "Doka ", "Ace Studio"),
 ("Легенды Севера", "Legends of the North", "RPG, Приключение", "СиДиКом ", "Frostbyte"),
 ("Автодром 2", "Autodrome 2", "Гонки", "Бука ", "Speedline Games"),
 ("Справочник садовода", "Gardener's Handbook", "Справочник", "РАВНОВЕСИЕ-МЕДИА ", "Зелёный лист"),
 ("Битва за Эльдорию", "Battle for Eldoria", "Стратегия", "VORIVE", "Crown Works"),
 ("Морской бой", "Sea Battle", "Логика, Игры", "Никита ", "Никита"),
 ("Музыкальная студия", "Music Studio", "Музыка, Программы", "Media Art ", "Soundcraft"),
 ("Фильмотека: Классика", "Film Library: Classics", "Кино", "RMG Records ", "Кинокадр"),
 ("Остров сокровищ", "Treasure Island", "Приключение, Детская", "Новый Диск ", "Blue Harbor"),
 ("Механоиды", "Mechanoids", "Экшн", "Руссобит-М ", "Iron Track"),
 ("Шахматная школа", "Chess School", "Логика, Обучение", "ALISA GROUP ", "Гамбит"),
 ("Дополнение: Ледяные пустоши", "Frozen Wastes Add-on", "Аддоны, RPG", "Vorive", "Frostbyte"),
 ("Ферма мечты", "Dream Farm", "Симуляторы, Детская", "Macho studio ", "Sunny Acres"),
 ("Воздушный ас", "Sky Ace", "Симуляторы", "Top Industry", "Wingspan"),
 ("Приключения Тима и Тома", "Tim & Tom Adventures", "Adventures", "LDL", "Two Cats"),
 ("Подземелья Аркхана", "Dungeons of Arkhan", "RPG", "NMG", "Ember Hall"),
 ("Весёлые буквы", "Fun Letters", "Обучение, Детская", "КИРИЛЛ И МЕФОДИЙ ", "Учёная сова"),
 ("Разное: утилиты для диска", "Disk Utilities", "Разное, Программы", "RiSoft ", "RiSoft"),
 ("Галактический торговец", "Galactic Trader", "Стратегия, Симуляторы", "Эксфорс Мультимедиа ", "Orbital Forge"),
 ("Полёт шмеля", "Bumblebee Flight", "Аркады", "Явь ", "Tinybit"),
 ("Хроники Вальдара", "Valdar Chronicles", "RPG, Стратегия", "АМБЕР ", "Crown Works"),
 ("Детектив из Ист-Энда", "East End Detective", "Квест", "Бука ", "Dust & Gold"),
 ("Раллийный марафон", "Rally Marathon", "Гонки", "МедиаСервис 2000", "Speedline Games"),
 ("Атлас мира", "World Atlas", "Энциклопедия, Справочник", "НИИ ЭКОНОМИКИ АВИАЦИОННОЙ ПРОМЫШЛЕННОСТИ ", "Картограф"),
 ("Снежная королева", "The Snow Queen", "Детская, Квест", "МедиаХауз ", "Сказочный мир"),
 ("Штурм крепости", "Fortress Assault", "Экшн, Стратегия", "VoRiVe ", "Iron Track"),
 ("Пасьянсы: Большой сборник", "Solitaire Collection", "Карты, Сборник", "Media World ", "Ace Studio"),
 ("Поезда России", "", "Симуляторы", "Никита ", "Rail Dream"),
 ("Зов глубин", "Call of the Deep", "Экшн, Приключение", "Vorive", "Blue Harbor"),
 ("Кулинарная книга", "Cookbook", "Справочник", "КОМИНФО ", "Вкусно"),
 ("Лабиринты разума", "Mind Mazes", "Логика, Пазлы", "Doka ", "Tinybit"),
 ("Гитара для начинающих", "Guitar for Beginners", "Музыка, Обучение", "Media Art ", "Soundcraft"),
 ("Империя песков", "Empire of Sands", "Стратегия", "СиДиКом ", "Crown Works"),
 ("Мини-гольф", "Mini Golf", "Мини-игры, Аркады", "Magnamedia ", "Pixel Rain"),
 ("Охотники за привидениями", "Ghost Hunters", "Квест, Экшн", "NewCom ", "Dust & Gold"),
 ("Сага о викингах", "Viking Saga", "RPG", "vorive ", "Frostbyte"),
 ("Грузовик-дальнобойщик", "Long Haul Trucker", "Симуляторы, Гонки", "Руссобит-М ", "Wingspan"),
 ("Домашний фотоальбом", "Home Photo Album", "Программы", "RiSoft ", "Цифра"),
 ("Скролл-шутер: Метеор", "Meteor", "Скролл-шутер, Аркады", "Явь ", "Pixel Rain"),
 ("История Древнего мира", "Ancient World History", "Энциклопедия, Обучение", "ИДДК ", "Лингва"),
 ("Принцесса и дракон", "The Princess and the Dragon", "Детская, Приключение", "ALISA GROUP ", "Two Cats"),
 ("Звёздный десант: Дополнение", "Star Troopers: Expansion", "Аддоны, Стратегия", "VORIVE ", "Orbital Forge"),
 ("Большие гонки & трюки", "Big Races & Stunts", "Гонки", "Top Industry", "Speedline Games"),
 ("Клуб любителей кино", "Movie Club", "Кино, Разное", "RMG Records ", "Кинокадр"),
]
shorts = ["Захватывающая игра для всей семьи.", "Новинка сезона по доступной цене.", "Лучший выбор для долгих вечеров.",
          "Полностью на русском языке.", "Классика жанра в новом издании.", "Подарочное издание с буклетом."]
longs = ["Вас ждут десятки уровней, продуманный сюжет и живописные миры.",
         "Игра поддерживает сохранение в любой момент и три уровня сложности.",
         "Красочная графика и музыка, записанная живым оркестром, создают неповторимую атмосферу.",
         "Подробное руководство поможет освоиться даже новичку.",
         "В комплект входят редактор уровней и режим для двух игроков за одним компьютером.",
         "Все тексты и озвучание переведены на русский язык."]
sysreqs = ["Windows 98/ME/2000/XP, Pentium II 300 МГц, 64 МБ ОЗУ, 500 МБ на диске, видеокарта 16 МБ.",
           "Windows XP, Pentium 4 1,5 ГГц, 256 МБ ОЗУ, 2 ГБ на диске, видеокарта 64 МБ с DirectX 9.",
           "Windows 95/98, Pentium 166 МГц, 32 МБ ОЗУ, 100 МБ на диске, звуковая карта.",
           "Windows 2000/XP, Pentium III 800 МГц, 128 МБ ОЗУ, 1,2 ГБ на диске, CD-ROM 16x."]
lines = []
ids = random.sample(range(1000, 9999), len(discs))
for i, (rus, eng, genre, vendor, creator) in enumerate(discs):
    long = " ".join(random.sample(longs, 3))
    long = f"«{rus}» — {long}"
    numcd = random.choice(["1", "1", "1", "2", "3"])
    price = str(random.choice([90, 120, 150, 180, 250, 300, 350]))
    fields = [str(i % 3 + 1), str(ids[i]), rus, eng, genre, random.choice(shorts), long,
              random.choice(sysreqs), numcd, price, vendor, creator, ""]
    lines.append("&&".join(fields))
data = ("\r\n".join(lines) + "\r\n").encode("cp1251")
open("examples/bdcd.txt", "wb").write(data)
print(len(discs), len(data))
